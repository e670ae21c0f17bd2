#pragma once

#include <QString>

#include <functional>

class QVBoxLayout;

namespace kestrova {

class ProfileState;

// What the tiles of the linked accounts do when pressed.
struct LinkedAccountActions {
    std::function<void()> linkLol;
    std::function<void()> openSteam;  // links Counter Strike 2, or edits the link
    std::function<void(const QString& network)> linkSocial;
    std::function<void(const QString& network)> unlinkSocial;
};

// The account page's left column: the linked games, then the social accounts ("discord",
// "twitch", "x"), each a tile with its name or its "VINCULAR"; a social link under removal shows
// a spinner in place of "REMOVER". Fills `column`, which is empty.
void fillLinkedAccounts(QVBoxLayout* column, const ProfileState& state, const LinkedAccountActions& actions);

}  // namespace kestrova
