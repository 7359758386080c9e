/*
 * Holds every text the menu screens show, and the section and key names of config.ini, as inline
 * constexpr strings, so each file that includes this header shares one definition. Texts with %1
 * to %4 carry placeholders that callers fill; the comment above each group gives their order.
 * Renaming a section or key changes which entries existing config files are read and written
 * under.
 */
#pragma once
// Every text the menu phase shows, in one place.
namespace halvora::text {

inline constexpr auto GameTitle = "Halvora";
// The title of every box that ShowMessage and AskYesNo open.
inline constexpr auto MessageBoxTitle = " ";

// Status window
inline constexpr auto StatusCaption = "Halvora";
// The first text of the status window, set when it is built.
inline constexpr auto StatusInitial = "Connecting, Sending Data";
inline constexpr auto StatusInitializing = "Initializing TCP settings...";
inline constexpr auto StatusConnecting = "Connecting to server...";
inline constexpr auto ServerDown =
    "Sorry, the server seems to be down.  Please try to reconnect in a few minutes";
// The server took the connection but never answered the request.
inline constexpr auto NoAnswerFrom = "No answer from the server at %1, port %2, within %3 s.";

// Main menu
inline constexpr auto MainMenuCaption = "MMORPG";
inline constexpr auto NewAccount = "New Account";
inline constexpr auto DeleteAccount = "Delete Account";
inline constexpr auto Login = "Login";
inline constexpr auto Credits = "Credits";
inline constexpr auto IpConfig = "Ip Config";
inline constexpr auto Quit = "Quit";
// Shown by the main menu before deleteAccountChosen; its default button is No.
inline constexpr auto AskDeleteAccount = "You are on the path for a character deletion, are you "
                                         "sure you want to go through with this?";

// Account screens
inline constexpr auto Connect = "Connect";
inline constexpr auto Cancel = "Cancel";
inline constexpr auto NameLabel = "Name";
inline constexpr auto PasswordLabel = "Password";
// The doubled backslash in the source appears as a single one on screen.
inline constexpr auto NewAccountHelp = "Enter a account name and password. Your name should not "
                                       "contain any numbers, or keys like !@#$%^()\\/.";
inline constexpr auto DeleteAccountHelp =
    "Enter a account name and password of the account you wish to delete.";
inline constexpr auto LoginHelp = "Enter a account name and password.";
// Shown by NewCharScreen::confirm when IsPlainAsciiName rejects the name; the name field is
// cleared afterwards.
inline constexpr auto HighAscii = "You cannot use high ascii chars in your name, please reenter.";

// Character list
inline constexpr auto CharsCaption = "Characters";
inline constexpr auto UseCharacter = "Use Character";
inline constexpr auto NewCharacter = "New Character";
inline constexpr auto DeleteCharacter = "Delete Character";
inline constexpr auto AskDeleteCharacter = "Are you sure you wish to delete this character?";

// Character creation
inline constexpr auto NewCharCaption = "New Character";
inline constexpr auto Male = "Male";
inline constexpr auto Female = "Female";
inline constexpr auto AddChar = "Add Char";
inline constexpr auto ClassLabel = "Class";
inline constexpr auto SexLabel = "Sex";
// A relative path; NewCharScreen loads it once, and if the file is missing the preview stays
// black.
inline constexpr auto SpriteSheet = "gfx/sprites.bmp";

// Credits
inline constexpr auto CreditsCaption = "Credits";
// CreditsHeadings and CreditsNames are parallel: the same index pairs a heading with its names, so
// both need the same length, three now.
inline constexpr const char* CreditsHeadings[] = {"Programming", "GUI and Button Art",
                                                  "Game Mapper/Developer(s)"};
inline constexpr const char* CreditsNames[] = {"The Halvora team", "The Halvora team",
                                               "The Halvora team and its players"};
inline constexpr auto CreditsWebsite = "Check the game Website";
inline constexpr auto CreditsFree =
    "This program is free of charge. It must not be sold, alone or with anything else.";

// IP configuration
inline constexpr auto IpConfigCaption = "Ip Config";
inline constexpr auto IpConfigHeading = "IP Config";
inline constexpr auto IpConfigHelp = "Enter the correct IP and the port number";
inline constexpr auto Confirm = "Confirm";
inline constexpr auto BadIp = "Inform a correct IP.";
inline constexpr auto BadPort = "Inform a correct Port.";
inline constexpr auto SecureConnection = "Secure connection (TLS)";

// Secure connections: %1 the server "host:port", %2 and %3 fingerprints, %4 config.ini's path
inline constexpr auto TrustQuestion = "Trust this server?";
// Uses only %1 and %2, the host:port and the offered fingerprint.
inline constexpr auto TrustUnknown =
    "No authority known to this computer vouches for the certificate of %1.\n\n"
    "Its SHA-256 fingerprint is\n%2\n\n"
    "Compare it with the fingerprint the server's owner gives you (the server prints it when it "
    "starts). If they are the same, this server can be trusted from now on.\n\n"
    "Trust this server?";
// %1 appears twice; if the text is filled with QString::arg, both places get the same host:port.
inline constexpr auto TrustChanged =
    "The certificate of %1 has changed, so the connection was refused and nothing was sent.\n\n"
    "Trusted before:\n%2\n\nOffered now:\n%3\n\n"
    "Someone may be posing as the server. If its owner has told you that it has a new "
    "certificate with exactly the new fingerprint, delete the line for %1 in the [KNOWN_SERVERS] "
    "section of %4 and connect again: you will be asked whether to trust the new one.";
// The option it names must stay in step with the SecureConnection and IpConfig captions, or users
// will look for a box that does not exist.
inline constexpr auto TlsNotSpoken =
    "%1 did not complete a secure (TLS) handshake (%2), so nothing was sent. The server may not "
    "accept secure connections: turn off \"Secure connection (TLS)\" under Ip Config if you "
    "are sure you want to send your password unprotected.";
inline constexpr auto TlsFailed = "The secure connection to %1 failed, so nothing was sent:\n%2";

// Trace window
inline constexpr auto DebugCaption = "Debug";
inline constexpr auto DebugSwitch = "-debug";

// config.ini
inline constexpr auto ConfigFile = "config.ini";
// The section holding IpKey, PortKey and GameNameKey.
inline constexpr auto IpSection = "IPCONFIG";
inline constexpr auto IpKey = "IP";
inline constexpr auto PortKey = "PORT";
inline constexpr auto GameNameKey = "GAME_NAME";
// Both defaults are strings because they are written as ini values.
inline constexpr auto DefaultIp = "0.0.0.0";
inline constexpr auto DefaultPort = "0";
// Our own section: the last account name that logged in (never a password).
inline constexpr auto ClientSection = "HALVORA";
// How the server's answer to a new account starts when the account was made.
inline constexpr auto AccountCreatedAlert = "Your account has been created";
// Stored in ClientSection.
inline constexpr auto LastAccountKey = "LAST_ACCOUNT";
inline constexpr auto TlsKey = "TLS"; // 1: connect with TLS
// The fingerprints of the certificates trusted on first use, one key "host:port" each.
inline constexpr auto KnownServersSection = "KNOWN_SERVERS";

} // namespace halvora::text
