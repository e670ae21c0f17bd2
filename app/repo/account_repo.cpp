/*
 * Turns account operations into back-end requests and decodes their replies. Almost every request
 * goes through callBackEnd with the repository's client factory, context and interceptor choice; a
 * few reads force the choice, and the identity-verification start builds its own client. Write
 * bodies pass through _cleanedAccountJson, and replies pass through replyObject before a model's
 * fromJson. Registration may become a polling loop paced by the shared IdentitySessionPoll, which
 * tests replace through setIdentitySessionPoll before a registration starts. Logging keeps reply
 * bodies to their size or reduces them to their status.
 */
#include "repo/account_repo.h"

#include "core/api/custom_api_error.h"
#include "core/api/path.h"
#include "core/clock.h"
#include "core/decode_error.h"
#include "core/error_presenter.h"
#include "core/log.h"
#include "core/redaction.h"
#include "models/api/account.h"
#include "models/api/cash_out.h"
#include "models/api/counter_strike_additional_data.h"
#include "models/api/steam_gamer_name.h"
#include "models/api/trusted_user_data.h"
#include "repo/api_client_factory.h"
#include "repo/back_end.h"

#include <coroutine>
#include <memory>
#include <stdexcept>

namespace kestrova {

namespace {

IdentitySessionPoll& pollSlot() {
    // One poll setting for the whole process, shared by every repository. A registration copies it
    // once when its wait begins, so a later change does not affect a wait in progress.
    static IdentitySessionPoll poll;
    return poll;
}

// Resumes the awaiting coroutine `delay` later on `clock`.
class ClockDelay {
public:
    ClockDelay(Clock& clock, std::chrono::milliseconds delay) : _clock(clock), _delay(delay) {}
    bool await_ready() const noexcept { return false; }
    void await_suspend(std::coroutine_handle<> waiting) {
        // The timer is held by the awaiter, which sits in the coroutine's frame until the
        // coroutine resumes; the clock's callback does the resuming.
        _timer = _clock.singleShot(_delay, [waiting] { waiting.resume(); });
    }
    void await_resume() const noexcept {}

private:
    Clock& _clock;
    std::chrono::milliseconds _delay;
    std::unique_ptr<ClockTimer> _timer;
};

QString accountPath(qint64 id, const QString& rest = QString()) {
    // Example: id 42 with rest "password/" gives "/accounts/", the id's segment, then
    // "/password/". With no rest, the path ends in the id's segment and a slash.
    return QStringLiteral("/accounts/") + pathSegment(id) + QLatin1Char('/') + rest;
}

qint64 idOf(const Account& account) {
    // Checked while the request is being built, so an account without an id fails without reaching
    // the network.
    if (!account.id())
        throw std::invalid_argument("The account has no id");
    return *account.id();
}

// The reply's JSON object, or a DecodeError when it is something else.
const Json& replyObject(const HttpResponse& response) {
    // Both the isJson flag and the object shape are checked, so a JSON array or a text reply fails
    // here. The result refers into the response, which must outlive its use.
    if (!response.isJson || !response.data.is_object())
        throw DecodeError(DecodeError::Kind::WrongType, QStringLiteral("The reply is not a JSON object"));
    return response.data;
}

QString loggable(const HttpResponse& response) {
    if (response.isJson)
        return loggableJson(response.data);
    // A body that is not JSON is logged by its size alone, e.g. "<512 bytes>".
    return QStringLiteral("<%1 bytes>").arg(response.body.size());
}

// An identity-verification reply as the console gets it: its status alone, since the rest may
// describe the person being verified.
QString loggableStatus(const Json& reply) {
    Json status = Json::object();
    if (reply.is_object()) {
        const auto found = reply.find("status");
        // Only a scalar status is kept: {"status":"pending","name":...} logs as
        // {"status":"pending"}. An object or array status, a missing one or a non-object reply
        // logs as {}.
        if (found != reply.end() && !found->is_structured())
            status["status"] = *found;
    }
    return QString::fromStdString(status.dump());
}

}  // namespace

AccountRepository::AccountRepository(ApiClientFactory& api, QPointer<QObject> context, bool withInterceptors)
    : _api(api), _context(std::move(context)), _withInterceptors(withInterceptors) {}

void AccountRepository::setIdentitySessionPoll(IdentitySessionPoll poll) {
    // Replaces the poll for every later registration in the process, not only for this repository.
    pollSlot() = poll;
}

IdentitySessionPoll AccountRepository::identitySessionPoll() {
    return pollSlot();
}

std::optional<QString> AccountRepository::_cleanString(const std::optional<QString>& text) {
    if (!text)
        return std::nullopt;
    // simplified trims both ends and turns each inner run of white space into one blank: "  Ana
    // Lu " becomes "Ana Lu", and "   " becomes empty and so none.
    const QString cleaned = text->simplified();
    if (cleaned.isEmpty())
        return std::nullopt;
    return cleaned;
}

Json AccountRepository::_cleanedAccountJson(const Account& account) {
    // cleanedAccountJson writes the account's keys; the lines below then overwrite the token and
    // the four password keys.
    Json body = cleanedAccountJson(account);
    // The session travels in its header only: an account read back from the server may carry it.
    body["token"] = nullptr;
    // A password is a secret, not a name: a blank in it is part of it. Only nothing typed goes
    // as none.
    const auto asTyped = [&body](const char* key, const std::optional<QString>& value) {
        // Example: " pa ss " goes unchanged, while an empty text or none goes as null.
        body[key] = value && !value->isEmpty() ? Json(value->toStdString()) : Json(nullptr);
    };
    asTyped("password", account.password());
    asTyped("new_password", account.newPassword());
    asTyped("confirm_password", account.confirmPassword());
    asTyped("confirm_new_password", account.confirmNewPassword());
    return body;
}

QCoro::Task<Account> AccountRepository::login(Account account) {
    QCoro::Task<HttpResponse> call =
        callBackEnd(_api, _context, _withInterceptors,
                    sendRequest("POST", QStringLiteral("/accounts/login/"), _cleanedAccountJson(account)));
    // A failed request throws from this await, before anything is decoded.
    const HttpResponse reply = co_await std::move(call);
    co_return Account::fromJson(replyObject(reply));
}

QCoro::Task<Account> AccountRepository::createAccount(Account account) {
    // The repository may go with its screen while this waits: only copies from here on.
    ApiClientFactory& api = _api;
    // Copied into the coroutine frame before the first suspension. The guarded pointer still
    // reports when its object goes, which is what stopIfGone reads.
    const QPointer<QObject> context = _context;
    // Remembered so that a repository built without a context never cancels its wait: only a
    // context that existed and then vanished counts as gone.
    const bool hadContext = !context.isNull();
    const bool withInterceptors = _withInterceptors;
    // The first request's body; `account` itself is a by-value parameter kept in the frame.
    const Json body = _cleanedAccountJson(account);

    QCoro::Task<HttpResponse> registering =
        callBackEnd(api, context, withInterceptors, sendRequest("POST", QStringLiteral("/accounts/"), body));
    HttpResponse reply = co_await std::move(registering);
    logLine(u"Primeira chamada:\n", loggable(reply));

    // 202 means the back end wants the identity-provider session confirmed first. Any other status
    // that arrives without an error is taken as the finished registration and decoded below.
    if (reply.status == 202) {
        const Json& first = replyObject(reply);
        const auto sessionId = first.find("provider_session_id");
        // The id must be a JSON string; a missing key or any other type ends registration with
        // DecodeError before any polling.
        if (sessionId == first.end() || !sessionId->is_string())
            throw DecodeError(DecodeError::Kind::WrongType, QStringLiteral("provider_session_id is not a text"));
        const QString providerSessionId = jsonText(*sessionId);
        // The session id alone lets anyone ask about this verification: it stays out of the log.
        logLine(QStringLiteral("provider_session_id: [redacted]"));

        const IdentitySessionPoll poll = identitySessionPoll();
        // The poll was copied once just above, so a test's clock and limits apply to the whole
        // wait.
        Clock& clock = poll.clock != nullptr ? *poll.clock : Clock::system();
        // The limit counts from this point, after the first reply, in microseconds on the chosen
        // clock.
        const std::int64_t started = clock.now().microsecondsSinceEpoch();
        const auto stopIfGone = [&] {
            if (hadContext && context.isNull())
                throw CustomApiError(QStringLiteral("Requisição cancelada"));
        };
        // Each round waits one interval first, so the first check comes `interval` after the 202.
        // A check that itself fails throws out of the loop through callBackEnd.
        for (;;) {
            ClockDelay pause(clock, poll.interval);
            co_await pause;
            // Checked after each pause and again after each unconfirmed check, so a screen closed
            // during either wait stops the loop with CustomApiError instead of polling on.
            stopIfGone();
            HttpRequest check = getRequest(QStringLiteral("/accounts/session_verification/"),
                                           queryParam(QStringLiteral("provider_session_id"), providerSessionId));
            QCoro::Task<HttpResponse> checking = callBackEnd(api, context, withInterceptors, std::move(check));
            const HttpResponse checked = co_await std::move(checking);
            logLine(u"Chamada de checagem:\n", loggableStatus(checked.isJson ? checked.data : Json()));
            // Only 200 confirms; any other status that callBackEnd returns without throwing keeps
            // the loop going.
            if (checked.status == 200)
                break;
            stopIfGone();
            const std::int64_t waited = clock.now().microsecondsSinceEpoch() - started;
            // The limit is in milliseconds and the clock in microseconds, hence the factor. The
            // default ten minutes is 600000 ms, or 600000000 µs, which at the default 2000 ms
            // interval allows about 300 checks, fewer when each check takes time.
            if (waited >= std::int64_t(poll.limit.count()) * 1000) {
                const QString message = QString::fromUtf8(kIdentityTimeoutMessage);
                // The message is shown only when errors are presented for a screen that still
                // exists; it is thrown either way, so the caller sees the same text.
                if (withInterceptors && context)
                    presentFailure(context, message);
                throw CustomApiError(message);
            }
        }
        // The account is sent again as at first. _cleanedAccountJson is static and `account` lives
        // in the frame, so this step needs no live repository.
        QCoro::Task<HttpResponse> confirming =
            callBackEnd(api, context, withInterceptors,
                        sendRequest("POST", QStringLiteral("/accounts/"), _cleanedAccountJson(account)));
        reply = co_await std::move(confirming);
    }
    // Logged on both paths: the only reply when there was no 202, or the confirming reply after
    // one.
    logLine(u"Segunda chamada:\n", loggable(reply));
    co_return Account::fromJson(replyObject(reply));
}

QCoro::Task<> AccountRepository::recoveryPassword(Account account) {
    QCoro::Task<HttpResponse> call =
        callBackEnd(_api, _context, _withInterceptors,
                    sendRequest("PATCH", QStringLiteral("/accounts/reset_password/"), _cleanedAccountJson(account)));
    co_await std::move(call);
}

QCoro::Task<Account> AccountRepository::getAccount(qint64 id) {
    QCoro::Task<HttpResponse> call = callBackEnd(_api, _context, _withInterceptors, getRequest(accountPath(id)));
    const HttpResponse reply = co_await std::move(call);
    co_return Account::fromJson(replyObject(reply));
}

QCoro::Task<Account> AccountRepository::updateAccount(Account account) {
    HttpRequest request = sendRequest("PATCH", accountPath(idOf(account)), _cleanedAccountJson(account));
    QCoro::Task<HttpResponse> call = callBackEnd(_api, _context, _withInterceptors, std::move(request));
    const HttpResponse reply = co_await std::move(call);
    co_return Account::fromJson(replyObject(reply));
}

QCoro::Task<> AccountRepository::setNewPassword(Account account) {
    HttpRequest request =
        sendRequest("PATCH", accountPath(idOf(account), QStringLiteral("password/")), _cleanedAccountJson(account));
    QCoro::Task<HttpResponse> call = callBackEnd(_api, _context, _withInterceptors, std::move(request));
    co_await std::move(call);
}

QCoro::Task<Account> AccountRepository::selectAvatarAndSetUsername(Account account) {
    HttpRequest request = sendRequest("PATCH", accountPath(idOf(account), QStringLiteral("avatar_and_username/")),
                                      _cleanedAccountJson(account));
    QCoro::Task<HttpResponse> call = callBackEnd(_api, _context, _withInterceptors, std::move(request));
    const HttpResponse reply = co_await std::move(call);
    co_return Account::fromJson(replyObject(reply));
}

QCoro::Task<Account> AccountRepository::updateGamerName(Account account) {
    HttpRequest request =
        sendRequest("PATCH", accountPath(idOf(account), QStringLiteral("gamer_name/")), _cleanedAccountJson(account));
    QCoro::Task<HttpResponse> call = callBackEnd(_api, _context, _withInterceptors, std::move(request));
    const HttpResponse reply = co_await std::move(call);
    co_return Account::fromJson(replyObject(reply));
}

QCoro::Task<bool> AccountRepository::validateUsername(std::optional<QString> username) {
    HttpRequest request =
        getRequest(QStringLiteral("/accounts/validate_username/"),
                   queryParam(QStringLiteral("username"), _cleanString(username).value_or(QString())));
    QCoro::Task<HttpResponse> call = callBackEnd(_api, _context, _withInterceptors, std::move(request));
    const HttpResponse reply = co_await std::move(call);
    const Json& object = replyObject(reply);
    // An empty object has no first value and throws std::out_of_range; otherwise the first
    // member's value decides, whatever its key.
    if (object.empty())
        throw std::out_of_range("No element");
    const Json& first = object.begin().value();
    if (!first.is_boolean())
        throw DecodeError(DecodeError::Kind::WrongType, QStringLiteral("The username check is not a bool"));
    co_return first.get<bool>();
}

QCoro::Task<SteamGamerName> AccountRepository::getSteamGamerName(qint64 id) {
    QCoro::Task<HttpResponse> call =
        callBackEnd(_api, _context, false, getRequest(accountPath(id, QStringLiteral("steam_gamer_name/"))));
    const HttpResponse reply = co_await std::move(call);
    co_return SteamGamerName::fromJson(replyObject(reply));
}

QCoro::Task<CounterStrikeAdditionalData> AccountRepository::updateCounterStrikeAdditionalData(
    qint64 id, std::optional<QString> authCode, std::optional<QString> matchId) {
    const CounterStrikeAdditionalData data({.authCode = authCode, .matchId = matchId});
    HttpRequest request =
        sendRequest("PATCH", accountPath(id, QStringLiteral("steam_additional_data/")), data.toJson());
    // Always asks for the error presenter, whatever the repository was built with.
    QCoro::Task<HttpResponse> call = callBackEnd(_api, _context, true, std::move(request));
    const HttpResponse reply = co_await std::move(call);
    co_return CounterStrikeAdditionalData::fromJson(replyObject(reply));
}

QCoro::Task<std::optional<int>> AccountRepository::getLastCounterStrikeMatchId(qint64 id) {
    QCoro::Task<HttpResponse> call =
        callBackEnd(_api, _context, _withInterceptors,
                    getRequest(accountPath(id, QStringLiteral("last_counter_strike_match_id/"))));
    const HttpResponse reply = co_await std::move(call);
    // Only the status code is returned, so any successful status, e.g. 200 or 204, reaches the
    // caller as that number.
    co_return std::optional<int>(reply.status);
}

QCoro::Task<Json> AccountRepository::startKycVerification(qint64 id) {
    // Made here rather than through callBackEnd: the refusal for an incomplete profile is told
    // apart by the reply itself.
    std::unique_ptr<HttpClient> client =
        co_await _api.getClient(ApiClientFactory::backEndUrl(), _context, _withInterceptors);
    HttpRequest request;
    request.method = "POST";
    request.path = accountPath(id, QStringLiteral("kyc_start/"));
    std::optional<HttpResponse> reply;
    std::optional<Json> refusal;
    std::optional<CustomApiError> failure;
    try {
        reply = co_await client->send(std::move(request));
    } catch (const TransportError& error) {
        const std::optional<HttpResponse>& response = error.response();
        // A refusal only when all of these hold: status 400, a JSON object reply, and a "detail"
        // text equal to kIncompleteProfileDetail to the character. Any other error, or the same
        // status with other detail, becomes CustomApiError through toCustomApiError.
        if (response && response->status == 400 && response->isJson && response->data.is_object()) {
            const auto detail = response->data.find("detail");
            if (detail != response->data.end() && detail->is_string() &&
                detail->get_ref<const std::string&>() == kIncompleteProfileDetail)
                refusal = Json{{"requires_profile_update", true}, {"message", *detail}};
        }
        if (!refusal)
            failure = toCustomApiError(error);
    }
    // The outcome is settled after the handler has ended: a failure is thrown, a refusal is
    // returned as its own object, and only a sent reply reaches replyObject.
    if (failure)
        throw *failure;
    if (refusal) {
        Json value = *refusal;
        co_return value;
    }
    Json object = replyObject(*reply);
    co_return object;
}

QCoro::Task<Json> AccountRepository::getKycStatus(qint64 id) {
    QCoro::Task<HttpResponse> call =
        callBackEnd(_api, _context, _withInterceptors, getRequest(accountPath(id, QStringLiteral("kyc_status/"))));
    const HttpResponse reply = co_await std::move(call);
    Json object = replyObject(reply);
    // Only the status is logged; failure_reason and anything else in the reply stay out of the
    // log.
    logLine(loggableStatus(object));
    co_return object;
}

QCoro::Task<TrustedUserData> AccountRepository::getTrustedUserData() {
    QCoro::Task<HttpResponse> call =
        callBackEnd(_api, _context, _withInterceptors, getRequest(QStringLiteral("/trusted/user-data/")));
    const HttpResponse reply = co_await std::move(call);
    co_return TrustedUserData::fromJson(replyObject(reply));
}

QCoro::Task<> AccountRepository::enrollTrustedUser() {
    // The body always states the terms as accepted.
    const Json body = {{"accepted_terms", true}};
    QCoro::Task<HttpResponse> call =
        callBackEnd(_api, _context, _withInterceptors, sendRequest("POST", QStringLiteral("/trusted/enroll/"), body));
    co_await std::move(call);
}

QCoro::Task<> AccountRepository::deactivateAccount(Account account) {
    // The password goes as typed, like every other password.
    const std::optional<QString>& password = account.password();
    // The same as-typed rule as _cleanedAccountJson: only the password key goes, null when empty
    // or none.
    const Json body = {{"password", password && !password->isEmpty() ? Json(password->toStdString()) : Json(nullptr)}};
    QCoro::Task<HttpResponse> call =
        callBackEnd(_api, _context, _withInterceptors,
                    sendRequest("PATCH", accountPath(idOf(account), QStringLiteral("deactivate/")), body));
    co_await std::move(call);
}

QCoro::Task<> AccountRepository::updateLastAppVersion(QString version) {
    // Sent as given, with no trimming and no check of the version's form.
    const Json body = {{"app_version", version.toStdString()}};
    QCoro::Task<HttpResponse> call = callBackEnd(
        _api, _context, _withInterceptors, sendRequest("POST", QStringLiteral("/accounts/set_app_version/"), body));
    co_await std::move(call);
}

QCoro::Task<> AccountRepository::updateLastMessageSeenAt() {
    // A POST without a body; only the method and path are set.
    HttpRequest request;
    request.method = "POST";
    request.path = QStringLiteral("/accounts/update_message_seen/");
    QCoro::Task<HttpResponse> call = callBackEnd(_api, _context, _withInterceptors, std::move(request));
    co_await std::move(call);
}

QCoro::Task<bool> AccountRepository::isInGame(qint64 id) {
    std::optional<HttpResponse> reply;
    try {
        QCoro::Task<HttpResponse> call =
            callBackEnd(_api, _context, false, getRequest(accountPath(id, QStringLiteral("is_in_game/"))));
        reply = co_await std::move(call);
    } catch (const CustomApiError& error) {
        logLine(error.message);
        throw;
    }
    // A reply without a boolean "is_in_game" throws DecodeError instead of counting as false.
    const Json& object = replyObject(*reply);
    const auto inGame = object.find("is_in_game");
    if (inGame == object.end() || !inGame->is_boolean())
        throw DecodeError(DecodeError::Kind::WrongType, QStringLiteral("is_in_game is not a bool"));
    co_return inGame->get<bool>();
}

QCoro::Task<CashOut> AccountRepository::getLastTransferData(qint64 id) {
    std::optional<HttpResponse> reply;
    try {
        QCoro::Task<HttpResponse> call =
            callBackEnd(_api, _context, false, getRequest(accountPath(id, QStringLiteral("pix_transfer_data/"))));
        reply = co_await std::move(call);
    } catch (const CustomApiError& error) {
        logLine(error.message);
        throw;
    }
    // 204 carries no body, so it yields a default CashOut with every field none instead of being
    // decoded.
    if (reply->status == 204)
        co_return CashOut();
    co_return CashOut::fromJson(replyObject(*reply));
}

}  // namespace kestrova
