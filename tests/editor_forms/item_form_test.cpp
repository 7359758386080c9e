/*
 * Tests the conversion between ItemRecord and ItemForm used by the item editor. ItemToForm fills
 * the controls from a record, and FormToItem validates a form and writes it into a record,
 * returning nullopt on success or an error naming the refused control. ItemFrames decides which
 * control groups a kind shows. The tests check that equipment kinds write their visible bars, that
 * potion and spell kinds write starting values from hidden controls, that kinds with no frame keep
 * the server's values, and that a refusal leaves the record untouched.
 */
#include "editors/forms/editor_texts.h"
#include "editors/forms/item_form.h"
#include <gtest/gtest.h>

using namespace halvora;

namespace {

// Every field is set to a non-default value so each case can tell which fields a kind overwrote.
// Arg3 3 and BonusAmount -250 reveal whether a kind clears or keeps what the server sent.
ItemRecord Sword() {
    ItemRecord r;
    r.Name.assign(QStringLiteral("Sword"));
    r.Pic = 7;
    r.Kind = ItemWeapon;
    r.Arg1 = 40; // durability
    r.Arg2 = 12; // strength
    r.Arg3 = 3;
    r.Unbreakable = 1;
    r.BonusStat = BonusStrength;
    r.BonusAmount = -250;
    return r;
}

} // namespace

// Which fields each kind writes when a sword is turned into it without touching anything else.
TEST(ItemForm, EachKindSavesItsOwnFields) {
    struct Case {
        int kind;
        std::int16_t arg1, arg2, arg3, unbreakable, bonusStat, bonusAmount;
    };
    // Equipment reads its frames (the sword's values), potions and spells the hidden frames'
    // starting value 1 and clear the rest, None/Key/Currency keep everything the server sent.
    const Case cases[] = {
        {0, 40, 12, 3, 1, 1, -250},  {1, 40, 12, 0, 1, 1, -250},  {2, 40, 12, 0, 1, 1, -250},
        {3, 40, 12, 0, 1, 1, -250},  {4, 40, 12, 0, 1, 1, -250},  {5, 1, 0, 0, 0, 0, 0},
        {6, 1, 0, 0, 0, 0, 0},       {7, 1, 0, 0, 0, 0, 0},       {8, 1, 0, 0, 0, 0, 0},
        {9, 1, 0, 0, 0, 0, 0},       {10, 1, 0, 0, 0, 0, 0},      {11, 40, 12, 3, 1, 1, -250},
        {12, 40, 12, 3, 1, 1, -250}, {13, 1, 0, 0, 0, 0, 0},      {14, 40, 12, 0, 1, 1, -250},
        {15, 40, 12, 0, 1, 1, -250}, {16, 40, 12, 0, 1, 1, -250}, {17, 40, 12, 0, 1, 1, -250},
        {18, 40, 12, 0, 1, 1, -250}, {19, 40, 12, 0, 1, 1, -250},
    };
    // Each case starts from an unchanged sword form and changes only the kind. By the table, kinds
    // 0, 11 and 12 keep Arg3 3, the equipment kinds 1–4 and 14–19 write 0 there, and 5–10 and 13
    // leave only Arg1 at 1.
    for (const Case& c : cases) {
        ItemRecord item = Sword();
        ItemForm form = ItemToForm(item);
        form.kind = c.kind;
        // FormToItem writes into item in place and returns nullopt when nothing was refused.
        ASSERT_EQ(FormToItem(form, item), std::nullopt) << c.kind;
        EXPECT_EQ(item.Name.trimmed(), QStringLiteral("Sword")) << c.kind;
        EXPECT_EQ(item.Pic, 7) << c.kind;
        EXPECT_EQ(item.Kind, c.kind);
        EXPECT_EQ(item.Arg1, c.arg1) << c.kind;
        EXPECT_EQ(item.Arg2, c.arg2) << c.kind;
        EXPECT_EQ(item.Arg3, c.arg3) << c.kind;
        EXPECT_EQ(item.Unbreakable, c.unbreakable) << c.kind;
        EXPECT_EQ(item.BonusStat, c.bonusStat) << c.kind;
        EXPECT_EQ(item.BonusAmount, c.bonusAmount) << c.kind;
    }
}

TEST(ItemForm, FramesFollowTheKind) {
    // The loop runs one past each end (-1 and 20) to show that unknown kinds get no frame. Kinds
    // 1–4 and 14–19 get both the equipment and bonus frames, 5–10 the vitals frame, and 13 the
    // spell frame.
    for (int kind = -1; kind <= 20; ++kind) {
        const bool equipment = (kind >= 1 && kind <= 4) || (kind >= 14 && kind <= 19);
        const unsigned expected = equipment                 ? FrameEquipment | FrameBonus
                                  : kind >= 5 && kind <= 10 ? FrameVitals
                                  : kind == 13              ? FrameSpell
                                                            : 0u;
        EXPECT_EQ(ItemFrames(kind), expected) << kind;
    }
}

TEST(ItemForm, ControlsOfHiddenFramesKeepTheirStartingValues) {
    ItemRecord potion;
    potion.Name.assign(QStringLiteral("  Red Potion "));
    potion.Kind = ItemPotionAddHP;
    potion.Arg1 = 25;
    potion.Arg2 = 9;
    potion.BonusStat = 2;
    potion.BonusAmount = 4;
    // A potion shows only the vitals frame. Its Arg1 of 25 becomes vitalMod, the hidden
    // durability, strength and spell controls start at 1, and the record's bonus 2/4 is not shown
    // at all.
    const ItemForm f = ItemToForm(potion);
    EXPECT_EQ(f.name, QStringLiteral("Red Potion"));
    EXPECT_EQ(f.vitalMod, 25);
    EXPECT_EQ(f.durability, 1);
    EXPECT_EQ(f.strength, 1);
    EXPECT_EQ(f.spell, 1);
    EXPECT_EQ(f.bonusStat, -1); // no selection
    EXPECT_TRUE(f.bonusAmount.isEmpty());

    // Potion turned into a weapon: the equipment scroll bars' starting values, no bonus.
    ItemForm weapon = f;
    weapon.kind = ItemWeapon;
    ItemRecord out = potion;
    ASSERT_EQ(FormToItem(weapon, out), std::nullopt);
    EXPECT_EQ(out.Arg1, 1);
    EXPECT_EQ(out.Arg2, 1);
    EXPECT_EQ(out.BonusStat, 0);
    EXPECT_EQ(out.BonusAmount, 0);
}

// Moving speed is the only bonus stat that hides the amount box. Every value from -1 (no
// selection) to 4 shows it.
TEST(ItemForm, MovingSpeedHidesTheAmount) {
    EXPECT_FALSE(ItemBonusAmountShown(BonusMovingSpeed));
    for (int b : {-1, 0, 1, 2, 3, 4})
        EXPECT_TRUE(ItemBonusAmountShown(b)) << b;
    // A server value above 5 means moving speed too and shows as such.
    ItemRecord boots;
    boots.Kind = ItemBoots;
    boots.BonusStat = 9;
    EXPECT_EQ(ItemToForm(boots).bonusStat, BonusMovingSpeed);
}

TEST(ItemForm, ValuesTheRecordCannotHoldAreRefused) {
    const ItemRecord sword = Sword();
    struct Case {
        const char* control;
        void (*change)(ItemForm&);
    };
    // Refusals: an amount of 32768 or -40000 falls outside int16, a name contains code 237 or a
    // character outside Latin-1, or no kind is selected. Each error must name its control and
    // carry text.
    const Case cases[] = {
        {"txtAmm", [](ItemForm& f) { f.bonusAmount = QStringLiteral("32768"); }},
        {"txtAmm", [](ItemForm& f) { f.bonusAmount = QStringLiteral("-40000"); }},
        {"txtName", [](ItemForm& f) { f.name = QStringLiteral("Ax\u00ede"); }},   // code 237
        {"txtName", [](ItemForm& f) { f.name = QStringLiteral("Sword\u20ac"); }}, // not Latin-1
        {"cmbType", [](ItemForm& f) { f.kind = -1; }},
    };
    for (const Case& c : cases) {
        ItemForm f = ItemToForm(sword);
        c.change(f);
        ItemRecord out = sword;
        const auto error = FormToItem(f, out);
        ASSERT_TRUE(error) << c.control;
        EXPECT_EQ(error->control, QLatin1String(c.control));
        EXPECT_FALSE(error->text.isEmpty());
        EXPECT_EQ(out, sword) << c.control; // nothing written
    }
    ItemForm f = ItemToForm(sword);
    // Parsing takes the leading number and rounds it, so 32767.4 rounds down to 32767 and still
    // fits.
    f.bonusAmount = QStringLiteral("32767.4xyz"); // the leading number, rounded
    ItemRecord out = sword;
    ASSERT_EQ(FormToItem(f, out), std::nullopt);
    EXPECT_EQ(out.BonusAmount, 32767);
    f.bonusAmount = QString(); // a blank box saves 0
    ASSERT_EQ(FormToItem(f, out), std::nullopt);
    EXPECT_EQ(out.BonusAmount, 0);
    f.bonusAmount = QStringLiteral("strong"); // not a number: refused, nothing written
    // Setting 5 first shows that a refused save does not overwrite the field with 0.
    out.BonusAmount = 5;
    const auto error = FormToItem(f, out);
    ASSERT_TRUE(error);
    EXPECT_EQ(error->control, QStringLiteral("txtAmm"));
    EXPECT_EQ(out.BonusAmount, 5);
}

TEST(ItemForm, ANameIsCutToTwentyCharacters) {
    ItemRecord item = Sword();
    ItemForm f = ItemToForm(item);
    // The name has 29 characters and is stored as its first 20, which the raw string shows with no
    // padding added.
    f.name = QStringLiteral("A very long sword name indeed");
    ASSERT_EQ(FormToItem(f, item), std::nullopt);
    EXPECT_EQ(item.Name.rawString(), QStringLiteral("A very long sword na"));
}
