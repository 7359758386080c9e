/*
 * Registers the menu-phase handlers with the dispatcher. Each lambda captures the client state and
 * the LoginUi by reference, so both must outlive the dispatcher's use of the handlers. The class
 * messages read every record into a local vector before CommitClasses replaces the table, so a
 * BadMessage thrown partway through leaves the old table in place. The texts shown are built here
 * from fixed strings and received fields.
 */
#include "login_handlers.h"
#include "data/client_state.h"
#include "data/fixed_text.h"
#include "dispatcher.h"
#include "message.h"
#include <vector>

namespace halvora {

namespace {

constexpr int CharacterSlots = 3;
constexpr auto ReceivingGameData = "Receiving game data...";

// Reads the classes after ClassTopIndex; `withSprites` for "newcharclasses".
std::vector<ClassRecord> ReadClasses(const MessageReader& m, std::uint8_t top, bool withSprites) {
    // A class record takes 8 fields (name, HP, MP, SP, four stats), or 10 when the two sprite
    // numbers follow. The first name is field 2 because field 1 holds the top index, so with
    // sprites the second class starts at field 12.
    const int width = withSprites ? 10 : 8;
    // The top index is inclusive, so a top of 2 gives three records (0..2), and a u8 top gives at
    // most 256.
    std::vector<ClassRecord> classes(static_cast<std::size_t>(top) + 1);
    int n = 2;
    for (ClassRecord& c : classes) {
        c.Name.assign(m.latin1(n));
        c.HP = m.i32(n + 1);
        c.MP = m.i32(n + 2);
        c.SP = m.i32(n + 3);
        c.Str = m.u8(n + 4);
        c.Def = m.u8(n + 5);
        c.Speed = m.u8(n + 6);
        c.Magi = m.u8(n + 7);
        if (withSprites) {
            c.MaleSprite = m.i16(n + 8);
            c.FemaleSprite = m.i16(n + 9);
        }
        n += width;
    }
    return classes;
}

// The class table is replaced whole, only after the whole message has been read.
void CommitClasses(ClientState& state, std::uint8_t top, std::vector<ClassRecord> classes) {
    state.ResizeClassTable(top);
    state.ClassTable = std::move(classes);
}

} // namespace

void RegisterLoginHandlers(Dispatcher& dispatcher, ClientState& state, LoginUi& ui) {
    dispatcher.registerHandler("alertmsg",
                               [&ui](const MessageReader& m) { ui.showAlert(m.text(1)); });

    dispatcher.registerHandler("allchars", [&ui](const MessageReader& m) {
        QStringList lines;
        // Slot k's name, class and level sit at fields 3k-2, 3k-1 and 3k: slot 1 uses fields 1..3,
        // slot 3 uses fields 7..9.
        for (int k = 1; k <= CharacterSlots; ++k) {
            const QString name = m.text(3 * k - 2);
            const QString className = m.text(3 * k - 1);
            const std::int32_t level = m.i32(3 * k);
            // Only a name that is blank after trimming marks a free slot. Otherwise name "Ana",
            // level 5 and class "Mage" give "Ana a level 5 Mage".
            if (TrimBlanks(name).isEmpty())
                lines << QString::fromLatin1(FreeCharacterSlot);
            else // name and class exactly as received, blanks included
                lines << name + QStringLiteral(" a level ") + QString::number(level) +
                             QLatin1Char(' ') + className;
        }
        ui.showCharacterList(lines);
    });

    dispatcher.registerHandler("loginok", [&state, &ui](const MessageReader& m) {
        // The map handlers compare against this index so they skip the local player when hiding
        // others.
        state.LocalPlayer = m.i32(1);
        ui.showEnteringGame(QString::fromLatin1(ReceivingGameData));
    });

    dispatcher.registerHandler("newcharclasses", [&state, &ui](const MessageReader& m) {
        const std::uint8_t top = m.u8(1);
        auto classes = ReadClasses(m, top, true);
        CommitClasses(state, top, std::move(classes));
        QStringList names;
        // The names come from the committed table, so the list matches it; they are trimmed only
        // for display.
        for (const ClassRecord& c : state.ClassTable)
            names << c.Name.trimmed();
        ui.showNewCharacter(names);
    });

    // This is the same table as "newcharclasses", but with 8 fields per class and no screen
    // change.
    dispatcher.registerHandler("classesdata", [&state](const MessageReader& m) {
        const std::uint8_t top = m.u8(1);
        CommitClasses(state, top, ReadClasses(m, top, false)); // sprites stay 0
    });

    dispatcher.registerHandler("ingame", [&state, &ui](const MessageReader&) {
        if (state.GameActive)
            return; // the game already runs; a second start would nest a second world
        state.GameActive = true;
        ui.enterWorld();
    });
}

} // namespace halvora
