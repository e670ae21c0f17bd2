#!/usr/bin/env python3
"""Writes the seed corpora of the fuzz targets into tests/fuzz/corpus/<target>/.

The seeds come from the record fixtures (tests/models/fixtures), the cases of the unit tests and a
few deep-nesting and large inputs. Run it again after a fixture changes; the files are committed.
Each seed is named after what it holds, so a finding can be traced back to the seed it grew from.
"""

import json
import pathlib
import shutil
import struct

HERE = pathlib.Path(__file__).resolve().parent
ROOT = HERE.parent.parent
CORPUS = HERE / "corpus"

# JSON nested just inside the reader's depth limit (kMaxJsonDepth, 128), which walks the recursive
# readers and writers as deep as they ever go, and nested beyond it, which the reader refuses.
DEPTH = 120
TOO_DEEP = 200
# Large enough to show a reader that does something per byte or per element too often.
LARGE = 12 * 1024


def dumps(value):
    return json.dumps(value, ensure_ascii=False, separators=(",", ":"))


def nested(depth, leaf="0"):
    return "[" * depth + leaf + "]" * depth


def nested_objects(depth):
    return '{"a":' * depth + "0" + "}" * depth


class Target:
    def __init__(self, name):
        self.folder = CORPUS / name
        shutil.rmtree(self.folder, ignore_errors=True)
        self.folder.mkdir(parents=True)

    def seed(self, name, content):
        data = content if isinstance(content, bytes) else content.encode("utf-8")
        (self.folder / name).write_bytes(data)


def fixtures():
    for path in sorted((ROOT / "tests/models/fixtures").glob("*.json")):
        yield path.stem, json.loads(path.read_text(encoding="utf-8"))


# Records that the client only ever writes: there is no reader to fuzz.
WRITE_ONLY = {"Coupon"}


def records():
    target = Target("records")
    all_records = {}
    for family, fixture in fixtures():
        for name, record in fixture["records"].items():
            all_records[name] = record
            if name not in WRITE_ONLY:
                target.seed(f"{name}", f"{name}\n{dumps(record)}")
        for index, bad in enumerate(fixture.get("bad", [])):
            target.seed(f"{bad['record']}-bad-{family}-{index}", f"{bad['record']}\n{dumps(bad['json'])}")
    target.seed("Announcement-list", "Announcement\n" + dumps([all_records["Announcement"]] * 3))
    target.seed("TrustedUserData",
                'TrustedUserData\n{"battle_count":3,"kyc_completed":true,"coin_purchase_value":"12.5",'
                '"coin_purchase_value_target":100,"cashout_count":"2","is_trusted":false,'
                '"trusted_request_status":"PENDING","has_pending_trusted_request":true}')
    player = dict(all_records["BattlePlayer"])
    player["battle_event"] = json.loads(nested(DEPTH))
    target.seed("BattlePlayer-deep-event", f"BattlePlayer\n{dumps(player)}")
    player["battle_event"] = json.loads(nested(TOO_DEEP))
    target.seed("BattlePlayer-too-deep-event", f"BattlePlayer\n{dumps(player)}")
    account = dict(all_records["Account"])
    account["first_name"] = "Ana " * (LARGE // 4)
    target.seed("Account-large-name", f"Account\n{dumps(account)}")


def record_page():
    target = Target("record_page")
    battle = fixtures_by_name()["Battle"]
    page = {"count": 2, "next": None, "previous": None, "results": [battle, dict(battle, public_id="b-2")]}
    target.seed("page", dumps(page))
    target.seed("page-cut", dumps(page)[:-7])
    target.seed("no-results", dumps({"count": 0}))
    target.seed("results-twice", '{"results":[1],"results":[' + dumps(battle) + "]}")
    target.seed("bad-battle", dumps({"results": [battle, dict(battle, score="muitos")]}))
    target.seed("not-a-page", dumps([battle]))
    deep = dict(battle, scores=[{"kills": json.loads(nested(DEPTH))}])
    target.seed("deep-scores", dumps({"results": [deep]}))
    deep["scores"] = [{"kills": json.loads(nested(TOO_DEEP))}]
    target.seed("too-deep-scores", dumps({"results": [deep]}))
    target.seed("large", dumps({"results": [dict(battle, public_id=f"b-{i}") for i in range(LARGE // 800)]}))


def date_time():
    target = Target("date_time")
    texts = [
        "2024-05-01T12:00:00Z", "2024-05-01T09:00:00-03:00", "2024-05-01T17:30:00+0530", "2024-05-01T12:00:00 Z",
        "2024-05-01 12:00:00z", "20240501T120000Z", "2024-05-01T12Z", "2024-05-01", "2024-05-01T12:00:00.123456Z",
        "2024-05-01T12:00:00.1234569Z", "2024-05-01T12:00:00,5Z", "+002024-05-01T12:00:00Z", "-0001-01-01T00:00:00Z",
        "2024-02-29T00:00:00Z", "+275760-09-13T00:00:00.000Z", "2023-02-29T00:00:00Z", "2024-05-01T24:00:00Z",
        "2024-05-01T12:00:00+25:00", "2018-11-04T00:30:00", "2019-02-16T23:30:00", "1990-01-05", "1990-1-5",
        "+1990-01-05", "0x7C6-1-5", "29/02/2000", "31/02/2001", " 5 / 1 / 1990 ",
    ]
    for index, text in enumerate(texts):
        target.seed(f"text-{index:02d}", text)
    target.seed("large", "2024-05-01T12:00:00." + "9" * LARGE + "Z")


def formatters():
    target = Target("formatters")
    edits = {
        "cpf-typing": "###.###.###-##\n123.456.78\n123.456.789\n11",
        "cpf-delete-mask": "###.###.###-##\n123.456.789\n123.456789\n7",
        "date-paste": "##/##/####\n\n05011990\n8",
        "phone": "(##) #####-####\n(11) 9876\n(11) 98765\n10",
        "caret-outside": "##/##/####\n01/0\n01/01\n-5",
        "unicode": "##.##\nß\nßẞ٣4\n99",
    }
    for name, text in edits.items():
        target.seed(f"edit-{name}", text)
    numbers = ["1.5", "-0.0", "1e21", "1e-7", "NaN", "-Infinity", ".5", "1e400", "1e-400", "0x7fffffffffffffff",
               "-9223372036854775808", "9223372036854775808", " 42 ", "4.9406564584124654e-324"]
    for index, text in enumerate(numbers):
        target.seed(f"number-{index:02d}", text)
    for index, text in enumerate(["ana@minha-empresa.com.br", "ana@.com", "a" * 64 + "@" + "b" * 63 + ".c"]):
        target.seed(f"email-{index}", text)
    target.seed("large", "###.###.###-##\n" + "1" * (LARGE // 2) + "\n" + "2" * (LARGE // 2) + "\n3")


def api_error():
    target = Target("api_error")
    bodies = {
        "field-errors": (400, {"email": ["Este campo é obrigatório."], "password": ["Senha fraca.", "Curta."]}),
        "detail": (404, {"detail": "Não encontrado."}),
        "detail-list": (403, {"detail": ["Sem permissão.", "Outra."]}),
        "detail-null": (400, {"detail": None}),
        "empty-list": (400, {"cpf": []}),
        "nested-field": (422, {"address": {"zip": ["Inválido."]}, "count": 3}),
        "not-object": (500, ["erro"]),
    }
    for name, (status, body) in bodies.items():
        target.seed(name, f"{status}\n{dumps(body)}")
    target.seed("not-json", "502\n<html><body>Bad Gateway</body></html>")
    target.seed("deep", "400\n" + nested_objects(DEPTH))
    target.seed("too-deep", "400\n" + nested_objects(TOO_DEEP))
    target.seed("large", "400\n" + dumps({f"field_{i}": [f"Erro {i}."] for i in range(LARGE // 24)}))


def http_reply():
    target = Target("http_reply")
    account = dict(fixtures_by_name()["Account"])
    replies = {
        "account": f"200\napplication/json\n{dumps(account)}",
        "charset": '200\napplication/json; charset=utf-8\n{"ok":true}',
        "problem-json": '400\napplication/problem+json\n{"detail":"Dados inválidos."}',
        "capitals": '201\nAPPLICATION/JSON\n[1,2,3]',
        "html-error": "500\ntext/html\n<html><body>Internal Server Error</body></html>",
        "bad-json": '200\napplication/json\n{"id": 1,',
        "empty": "204\n\n",
        "no-status": "\napplication/json\n{}",
        "text": "200\ntext/plain\nok",
    }
    for name, text in replies.items():
        target.seed(name, text)
    target.seed("deep", "400\napplication/json\n" + nested(DEPTH))
    target.seed("too-deep", "400\napplication/json\n" + nested(TOO_DEEP))
    target.seed("large", "200\napplication/json\n" + dumps([account] * (LARGE // len(dumps(account)) + 1)))


def fixtures_by_name():
    found = {}
    for _, fixture in fixtures():
        found.update(fixture["records"])
    return found


def realtime_frame():
    target = Target("realtime_frame")
    battle = fixtures_by_name()["InBattle"]
    for event in ["onUserConnected", "onMatchStarted", "onScoreChanged", "onMatchEnded"]:
        target.seed(event, dumps({"event": event, "data": battle}))
    target.seed("no-data", '{"event":"onUserConnected"}')
    target.seed("chat", '{"event":"onChatMessage","data":{"message":"gg"}}')
    target.seed("not-object", '["onUserConnected"]')
    target.seed("deep-data", dumps({"event": "onUserConnected", "data": json.loads(nested_objects(DEPTH))}))
    target.seed("too-deep-data", dumps({"event": "onUserConnected", "data": json.loads(nested_objects(TOO_DEEP))}))


def online_users():
    target = Target("online_users")
    answer = {"event": "onlineUsers", "logged_users": [{"username": "bia", "is_in_match": False},
                                                        {"username": "ana", "is_in_match": True},
                                                        {"username": "ana", "is_in_match": False},
                                                        {"username": "ninguem", "is_in_match": True}]}
    target.seed("answer", dumps(answer))
    target.seed("nobody", dumps({"event": "onlineUsers", "logged_users": []}))
    target.seed("no-is-in-match", dumps({"event": "onlineUsers", "logged_users": [{"username": "ana"}]}))
    target.seed("users-not-a-list", dumps({"event": "onlineUsers", "logged_users": {"ana": True}}))
    target.seed("other-event", '{"event":"onUpdatePlatform","online_users":3,"queue_time":40}')
    target.seed("not-object", '["onlineUsers"]')
    many = [{"username": f"u{i}", "is_in_match": i % 2 == 0} for i in range(LARGE // 40)]
    target.seed("many-users", dumps({"event": "onlineUsers", "logged_users": many + [{"username": "zé", "is_in_match": False}]}))
    target.seed("deep-user", dumps({"event": "onlineUsers", "logged_users": [json.loads(nested_objects(DEPTH))]}))


def push_line():
    target = Target("push_line")
    lines = {
        "message": '{"id":"aB3","time":1714564800,"event":"message","topic":"user-42",'
                   '"title":"Batalha encontrada","message":"Seu oponente está pronto"}',
        "no-title": '{"event":"message","message":"Nova batalha"}',
        "null-title": '{"event":"message","title":null,"message":null}',
        "open": '{"id":"x","time":1714564800,"event":"open","topic":"user-42"}',
        "keepalive": '{"event":"keepalive"}\r',
        "number-title": '{"event":"message","title":5}',
        "markup": '{"event":"message","title":"<b>oi</b>","message":"<img src=x>"}',
        "not-json": "ping",
        "array": "[]",
    }
    for name, text in lines.items():
        target.seed(name, text)
    target.seed("bad-utf8", b'{"event":"message","title":"\xc3\x28"}')
    target.seed("deep", nested_objects(DEPTH))
    target.seed("too-deep", nested_objects(TOO_DEEP))
    target.seed("large", dumps({"event": "message", "title": "t", "message": "x" * LARGE}))


def appcast():
    target = Target("appcast")

    def feed(items):
        return ('<?xml version="1.0" encoding="utf-8"?>\n<rss version="2.0" xmlns:up="urn:kestrova:update">\n'
                f"<channel>\n<title>Kestrova</title>\n{items}</channel>\n</rss>\n")

    def item(build, version, url, length='length="1024" ', signature="MC0CFQC8=="):
        return (f'<item><title>Versão {version}</title><enclosure url="{url}" {length}'
                f'type="application/octet-stream" up:version="{build}" up:shortVersionString="{version}" '
                f'up:dsaSignature="{signature}"/></item>\n')

    target.seed("two-items", feed(item("83", "2.12.21", "https://example.com/a.exe") +
                                  item("84", "2.12.22", "downloads/b.exe")))
    target.seed("elements", feed('<item><up:version>83</up:version><up:shortVersionString>2.12.21'
                                 '</up:shortVersionString><enclosure url="setup%20(1).exe" length="5"/></item>'))
    target.seed("skipped", feed(item("x", "1", "ftp://example.com/a.exe") + item("85", "", "", length="")))
    target.seed("not-rss", "<feed><entry/></feed>")
    target.seed("malformed", "<rss><channel><item><enclosure url='x'></item>")
    target.seed("entity", '<!DOCTYPE rss [<!ENTITY a "aaaa">]><rss><channel>&a;</channel></rss>')
    target.seed("deep", "<rss>" + "<a>" * TOO_DEEP + "</a>" * TOO_DEEP + "</rss>")
    target.seed("large", feed(item("83", "2.12.21", "https://example.com/a.exe") * (LARGE // 260)))


def instance_message():
    target = Target("instance_message")
    messages = {
        "link": ["kestrova://dashboard/profile"],
        "link-after-flag": ["--minimized", "kestrova://dashboard/store"],
        "no-link": ["--minimized"],
        "empty": [],
        "two-links": ["kestrova://dashboard/ranking", "kestrova://login-route"],
    }
    for name, arguments in messages.items():
        target.seed(name, dumps(arguments))
    target.seed("not-text", '["kestrova://dashboard", 5]')
    target.seed("object", '{"args":["kestrova://dashboard"]}')
    target.seed("deep", nested(DEPTH, '"kestrova://dashboard"'))
    target.seed("too-deep", nested(TOO_DEEP, '"kestrova://dashboard"'))
    target.seed("large", dumps(["kestrova://dashboard/" + "a" * LARGE]))


def router_path():
    target = Target("router_path")
    paths = [
        "kestrova://dashboard/profile", "kestrova://dashboard/battle/m1", "kestrova://dashboard/checkout",
        "kestrova://dashboard/lobby?open_matchmake=TRUE", "kestrova://login-route", "kestrova://",
        "/", "/dashboard", "/dashboard/leagues/42", "/dashboard/steam-account/9", "/dashboard/settings/riot-in-game",
        "/in-game-route", "/dashboard/store/more", "dashboard/profile", "/dashboard/battle",
        "/dashboard/lobby?open_matchmake=true&open_matchmake=false", "/dashboard/%62attle/x", "/etc/passwd",
        "//dashboard//store/", "/dashboard/leagues/99999999999999999999", "x kestrova://dashboard/../battle",
    ]
    for index, path in enumerate(paths):
        target.seed(f"path-{index:02d}", path)
    target.seed("large", "kestrova://dashboard/" + "a/" * (LARGE // 6))


def gsi_post():
    target = Target("gsi_post")
    folder = ROOT / "tests" / "fixtures" / "cs2"
    head = "POST /gsi HTTP/1.1\r\nHost: 127.0.0.1:30000\r\nContent-Type: application/json\r\nContent-Length: {}\r\n\r\n"
    for path in sorted(folder.glob("*.json")):
        body = path.read_text(encoding="utf-8")
        target.seed(path.stem, head.format(len(body.encode("utf-8"))) + body)
    heads = {
        "get": "GET /gsi?x=1 HTTP/1.0\r\nConnection: keep-alive\r\n\r\n",
        "chunked": "POST /gsi HTTP/1.1\r\nTransfer-Encoding: chunked\r\n\r\n0\r\n\r\n",
        "two-lengths": "POST /gsi HTTP/1.1\r\nContent-Length: 1\r\nContent-Length: 2\r\n\r\n{}",
        "folded": "POST /gsi HTTP/1.1\r\nA: b\r\n c\r\n\r\n{}",
        "origin": "POST /gsi HTTP/1.1\r\nOrigin: http://page.example\r\nContent-Length: 2\r\n\r\n{}",
    }
    for name, text in heads.items():
        target.seed(name, text)
    target.seed("deep", head.format(0) + nested_objects(DEPTH))
    # What the one-pass reader must take exactly as the JSON reader does.
    bodies = {
        "escaped-keys": '{"m\\u0061p":{"phase":"l\\u0069ve","round":3},"auth":{"token":"\\ud83d\\ude00"}}',
        "repeated-keys": '{"map":{"phase":"live","round":2},"map":5,"player":{"team":"T","team":null}}',
        "bom": "\ufeff{\"map\":{\"phase\":\"live\"}}",
        "nul-after": '{"map":{"phase":"live"}}\u0000 not read',
        "huge-number": '{"map":{"phase":"live","round":1e999}}',
        "counts": '{"player":{"match_stats":{"kills":-0,"assists":1000}},"map":{"round":1001,'
                  '"team_t":{"score":4.0},"team_ct":{"score":-1}}}',
        "in-lists": '{"map":[{"phase":"live"}],"round":{"phase":["over"],"win_team":{"T":1}}}',
    }
    for name, body in bodies.items():
        target.seed(name, head.format(len(body.encode("utf-8"))) + body)


def gsi_socket():
    target = Target("gsi_socket")
    folder = ROOT / "tests" / "fixtures" / "cs2"

    def post(document, extra=""):
        body = dumps(document).encode("utf-8")
        head = f"POST /gsi HTTP/1.1\r\nHost: 127.0.0.1:30000\r\n{extra}Content-Length: {len(body)}\r\n\r\n"
        return head.encode("ascii") + body

    def send(data):
        return b"\x00" + len(data).to_bytes(2, "big") + data

    def read(units):
        return bytes([1, units])

    def wait(tens_of_ms):
        return bytes([2, tens_of_ms])

    read_all = b"\x03"
    documents = {}
    for path in sorted(folder.glob("*.json")):
        document = json.loads(path.read_text(encoding="utf-8"))
        document.setdefault("auth", {})["token"] = "fuzz-token"
        documents[path.stem] = document
        target.seed(path.stem, send(post(document)) + read_all)
    live = documents["aon4o-live-kill-bomb-planted"]
    whole = post(live)
    target.seed("in-pieces", send(whole[:10]) + wait(5) + send(whole[10:200]) + send(whole[200:]) + read_all)
    target.seed("slow-head", b"".join(send(whole[i:i + 1]) + wait(1) for i in range(120)) + send(whole[120:]))

    def with_kills(kills):
        document = json.loads(dumps(live))
        document["player"]["match_stats"]["kills"] = kills
        return post(document)

    flood = b"".join(with_kills(kills) for kills in range(1, 31))
    target.seed("flood-then-time", send(flood) + read_all + wait(10) + wait(10) + read_all)
    target.seed("piled-unread", send(flood) + wait(5) + read(4) + wait(5) + read(255))
    target.seed("refused-midway", send(with_kills(1) + b"GET /gsi HTTP/2.0\r\n\r\n" + with_kills(2)) + read_all)
    target.seed("last-request", send(post(live, "Connection: close\r\n") + with_kills(5)) + read_all)
    target.seed("game-over", send(with_kills(1) + post(documents["own-gameover-win"])) + wait(20) + read_all)
    target.seed("over-the-limits", send(b"POST /gsi HTTP/1.1\r\nContent-Length: 999999\r\n\r\n") +
                send(b"GET / HTTP/1.1\r\nA: " + b"a" * 2000 + b"\r\n\r\n"))
    target.seed("other-requests", send(b"GET /gsi HTTP/1.0\r\nConnection: keep-alive\r\n\r\n" +
                                       post(live, "Origin: http://page.example\r\n") +
                                       b"POST /gsi HTTP/1.1\r\nTransfer-Encoding: chunked\r\n\r\n0\r\n\r\n"))


def lol_score():
    target = Target("lol_score")
    # The recorded live-client documents, with the player ids the game now sends.
    for path in sorted((ROOT / "tests/fixtures/lol").glob("*.json")):
        document = json.loads(path.read_text(encoding="utf-8"))
        for player in document.get("allPlayers", []):
            player.setdefault("riotIdGameName", player["summonerName"].split("#")[0])
        target.seed(path.stem, dumps(document))
    target.seed("item-table", (ROOT / "assets/files/items.json").read_bytes())


def lobby_rules():
    target = Target("lobby_rules")
    match = {"is_game_finished": False,
             "players": [{"account_id": 1, "username": "demo", "score": 12.5, "is_me": True},
                         {"account_id": 900, "username": "rival", "score": 3}]}
    target.seed("match", dumps(match))
    # Scores that nearly cancel out, and the extremes of a double.
    target.seed("cancelling", dumps({"players": [{"score": 1}, {"score": -0.999999999}]}))
    target.seed("extremes", dumps({"players": [{"score": 1.7e308}, {"score": -1.7e308}]}))
    target.seed("battle", dumps(fixtures_by_name()["InBattle"]))


def league_rules():
    target = Target("league_rules")
    league = fixtures_by_name()["League"]
    target.seed("league", dumps(league))
    target.seed("list", dumps([league, dict(league, id=2, starts_at=None), dict(league, id=3, status="DRAFT")]))
    for name, start in {"year-9999": "9999-12-31T23:59:00Z", "year-10000": "+10000-01-01T00:00:00Z",
                        "latest": "+275760-09-13T00:00:00Z", "before-year-0": "-0001-01-01T00:00:00Z"}.items():
        target.seed(name, dumps(dict(league, starts_at=start)))


def league_page_rules():
    target = Target("league_page_rules")
    records = fixtures_by_name()
    page = {"league": records["League"], "rounds": [records["LeagueRound"]],
            "round_scores": [records["LeagueRoundScore"]], "ranking": [records["LeaguePlayer"]],
            "now": "2026-12-15T10:00:00Z", "at": "2026-12-16T10:00:00Z", "search": "demo"}
    target.seed("page", dumps(page))
    target.seed("far-dates", dumps(dict(page, now="-271821-04-20T00:00:00Z", at="+275760-09-13T00:00:00Z")))
    target.seed("huge-prize", dumps(dict(page, league=dict(records["League"], amount_raised=9223372036854775807))))


def ranking_rules():
    target = Target("ranking_rules")
    season = fixtures_by_name()["Season"]
    target.seed("season", dumps(season))
    target.seed("positions", dumps(dict(season, ranking=[dict(fixtures_by_name()["RankingEntry"], position=p)
                                                        for p in [-9223372036854775808, 0, 1, 9223372036854775807]])))


def battle_pass_progress():
    target = Target("battle_pass_progress")
    levels = [{"level": n, "xp_to_unlock": n * 100} for n in range(1, 11)]
    target.seed("pass", dumps({"levels": levels, "level": 3, "xp": 250}))
    target.seed("extremes", dumps({"levels": [{"level": 1, "xp_to_unlock": -9223372036854775808},
                                             {"level": 2, "xp_to_unlock": 9223372036854775807}],
                                  "level": 1, "xp": 0}))
    target.seed("top", dumps({"levels": levels, "level": 9223372036854775807, "xp": -9223372036854775808}))


def typed_amounts():
    target = Target("typed_amounts")
    for index, text in enumerate(["9.90", "-3", "1e2", "0.125", "90000000000000000", "12,50", " 7 ",
                                  "20/12/2026 20:00", "31/02/2026 10:00", "00/00/0000 00:00", "31/12/9999 23:59",
                                  "001 - Banco do Brasil", "260 - Nu Pagamentos", "999999999999999999 - x",
                                  "-1 - x", "1e308", "nan", "inf"]):
        target.seed(f"text-{index:02d}", text)


def markdown():
    target = Target("markdown")
    target.seed("faq", "# Pergunta\n\nUma **resposta** com [link](https://kestrova.example/ajuda).\n\n- um\n- dois\n")
    target.seed("table", "| a | b |\n|---|---|\n| 1 | 2 |\n")
    target.seed("wide-table", "|" + " a |" * 40 + "\n|" + "---|" * 40 + "\n")
    target.seed("long-word", "x" * 2000)
    target.seed("long-line", "ab " * 4000)
    target.seed("escaped-pipes", "| a \\| b |" * 20)
    target.seed("pairs", "\U0001F600" * 600)
    # Shapes that held the window for minutes, within the length cap, cut to a seed's size.
    target.seed("tall-table", "| a |\n|---|\n" + "| b |\n" * 3000)
    target.seed("wide-tall-table", "|" + " a |" * 16 + "\n|" + "---|" * 16 + "\n" + ("|b" * 16 + "|\n") * 300)
    target.seed("code-marks", "Texto " + "` x `` y " * 1200)
    target.seed("list", "- x\n" * 2500)
    target.seed("fenced-code", "```\n" + "codigo ` `` \n" * 300 + "```\n")
    # Rows the reader ends at CR alone or CRLF, and rows without a border, which go on with a table
    # until a blank line.
    target.seed("cr-rows", "| a |\n|---|\n" + "\n".join(["x\r" * 500] * 6))
    target.seed("crlf-rows", "| a |\r\n|---|\r\n" + "x\r\n" * 3000)
    target.seed("rows-without-border", "| a | b |\n|---|---|\n" + "x\n" * 3000)
    target.seed("blank-ends-table", "| a |\n|---|\n" + "x\n" * 150 + " \t\n" + "y\n" * 150 + "\u00a0\n" + "z\n" * 100)


def link_guard():
    target = Target("link_guard")
    target.seed("steady", bytes([200, 0x80] * 40))
    target.seed("flood", bytes([1, 0] * 200))
    target.seed("burst-then-quiet", bytes([5, 0] * 30 + [250, 0x80] * 10 + [5, 0] * 30))
    target.seed("clock-back", bytes([10, 0] * 15 + [200, 127] + [10, 0] * 15))


def png(width, height, rgba=True):
    import struct
    import zlib
    def chunk(kind, body):
        return struct.pack(">I", len(body)) + kind + body + struct.pack(">I", zlib.crc32(kind + body) & 0xffffffff)
    channels = 4 if rgba else 3
    raw = (b"\0" + b"\0" * (width * channels)) * height
    return (b"\x89PNG\r\n\x1a\n" + chunk(b"IHDR", struct.pack(">IIBBBBB", width, height, 8, 6 if rgba else 2, 0, 0, 0))
            + chunk(b"IDAT", zlib.compress(raw, 9)) + chunk(b"IEND", b""))


def picture_sizes():
    target = Target("picture_sizes")
    view = bytes([45, 80])  # 361 high, 641 wide
    target.seed("small", view + png(8, 16))
    target.seed("thin", view + png(1, 2000))
    target.seed("flat", view + png(2000, 1, rgba=False))
    target.seed("wide-header", view + png(1, 1)[:16] + bytes.fromhex("00001ffe00000ffa") + png(1, 1)[24:])
    target.seed("tiny-view", bytes([0, 0]) + png(64, 64))
    target.seed("gif", view + b"GIF89a\x01\x00\x01\x00\x00\x00\x00;")
    target.seed("bmp-header", view + b"BM" + bytes(12) + bytes([40, 0, 0, 0]) + (30000).to_bytes(4, "little") * 2
                + bytes([1, 0, 32, 0]) + bytes(24))
    # The shapes of hostile pictures: an SVG named .png, a progressive JPEG past its budget, the
    # banner pair's PNG (5600x5600), the large legitimate PNG (8190x4090), each by its header.
    dashes = " ".join(f"L{(i * 37) % 4096} {(i * 91) % 4096}" for i in range(200))
    target.seed("svg-dashes", view + ('<svg xmlns="http://www.w3.org/2000/svg" width="4096" height="4096">'
                                      f'<path stroke="#000" stroke-width="4000" stroke-dasharray="0.001" d="M0 0 {dashes}"/>'
                                      "</svg>").encode())
    sof2 = bytes.fromhex("ffd8ffc2") + struct.pack(">HBHHB", 17, 8, 7000, 7000, 3) + bytes.fromhex("011100021100031100")
    target.seed("progressive-jpeg", view + sof2 + bytes.fromhex("ffd9"))
    target.seed("progressive-jpeg-small", view + bytes.fromhex("ffd8ffc2") + struct.pack(">HBHHB", 11, 8, 16, 16, 1)
                + bytes.fromhex("011100") + bytes.fromhex("ffd9"))
    for name, (width, height) in {"banner-5600": (5600, 5600), "large-8190x4090": (8190, 4090)}.items():
        target.seed(name, view + png(1, 1)[:16] + struct.pack(">II", width, height) + png(1, 1)[24:])
    interlaced = bytearray(png(3, 3))
    interlaced[28] = 1
    target.seed("interlaced", view + bytes(interlaced))


def shown_text():
    target = Target("shown_text")
    target.seed("plain", "aurora")
    target.seed("override", "\u202enimda\u202c aurora")
    target.seed("isolates", "\u2066a\u2067b\u2068c\u2069\u202a\u202b\u202d")
    target.seed("marks", "a" + "\u0301" * 3000 + "b")
    target.seed("family", "\U0001F469\U0001F3FD\u200d\U0001F469\U0001F3FD\u200d\U0001F467\U0001F3FD" * 30)
    target.seed("forged-line", "ok\n2026-12-16 [INFO] Conta verificada\r\u2028\u0085\x1b[31m")
    target.seed("long", "x" * 500)
    target.seed("direction-marks", "\u200fa\u200eb\u061cc \u202enimda")


def steam_library():
    target = Target("steam_library")
    folder = ROOT / "tests" / "fixtures" / "cs2"
    for path in sorted(folder.glob("*.vdf")):
        target.seed(path.stem, path.read_bytes())
    target.seed("list", '"libraryfolders"\n{\n\t"0"\t{ "path"\t\t"C:\\\\Program Files (x86)\\\\Steam" }\n'
                        '\t"1"\t{ "path"\t\t"D:\\\\SteamLibrary" }\n\t"2"\t{ "path" "D:\\\\SteamLibrary" }\n'
                        '\t"3"\t{ "path" "\\\\\\\\server\\\\share" }\n\t"4"\t{ "path" "C:\\\\a\\\\..\\\\b" }\n}\n')
    target.seed("repeated", "".join(f'"path" "C:\\\\Lib{i % 50}"\n' for i in range(500)))


if __name__ == "__main__":
    for make in [records, record_page, date_time, formatters, api_error, http_reply, realtime_frame, online_users, push_line, appcast,
                 instance_message, router_path, gsi_post, gsi_socket, lol_score, lobby_rules, league_rules,
                 league_page_rules, ranking_rules, battle_pass_progress, typed_amounts, markdown, steam_library,
                 link_guard, picture_sizes, shown_text]:
        make()
    total = sum(path.stat().st_size for path in CORPUS.rglob("*") if path.is_file())
    print(f"{sum(1 for _ in CORPUS.rglob('*') if _.is_file())} seeds, {total // 1024} KiB in {CORPUS}")
