#pragma once
// The wire field order of each record, written once and walked both ways: a writer puts every
// field into a message, a reader takes them back with the narrowing of the field's own width.
// Text fields go out trimmed and come in as received (cut or padded to their capacity).
#include "data/records.h"
#include "message.h"
#include "message_builder.h"

namespace halvora {

// Visits the fields in the order given.
template <typename V, typename... F> void WireFields(V& v, F&... f) {
    (v(f), ...);
}

template <typename R, typename V> void ForEachItemField(R& r, V& v) {
    WireFields(v, r.Name, r.Pic, r.Kind, r.Arg1, r.Arg2, r.Arg3, r.Unbreakable, r.BonusStat,
               r.BonusAmount);
}

template <typename R, typename V> void ForEachNpcField(R& r, V& v) {
    WireFields(v, r.Name, r.AttackSay, r.Sprite, r.SpawnSecs, r.Behavior, r.Range);
    for (int i = 1; i <= NpcDropCount; ++i) {
        auto& d = r.Drops[static_cast<std::size_t>(i)];
        WireFields(v, d.Chance, d.ItemNum, d.Value);
    }
    WireFields(v, r.Str, r.Def, r.Speed, r.Magi, r.StartHP, r.ExpGiven);
}

template <typename R, typename V> void ForEachShopField(R& r, V& v) {
    WireFields(v, r.Name, r.JoinSay, r.LeaveSay, r.FixesItems);
    for (int i = 1; i <= TradeLineCount; ++i) {
        auto& t = r.Trades[static_cast<std::size_t>(i)];
        WireFields(v, t.GiveItem, t.GiveValue, t.GetItem, t.GetValue);
    }
}

template <typename R, typename V> void ForEachSpellField(R& r, V& v) {
    WireFields(v, r.Name, r.ClassReq, r.LevelReq, r.Kind, r.Arg1, r.Arg2, r.Arg3);
}

// The whole map after its number: header, the tiles row by row (x fastest, the storage order),
// the five NPC numbers. The Trailer does not travel.
template <typename R, typename V> void ForEachMapField(R& r, V& v) {
    WireFields(v, r.Name, r.Revision, r.Moral, r.Up, r.Down, r.Left, r.Right, r.Music, r.BootMap,
               r.BootX, r.BootY, r.Shop, r.Inside);
    for (auto& t : r.Tiles)
        WireFields(v, t.Ground, t.Mask, t.Anim, t.Fringe, t.Attribute, t.Arg1, t.Arg2, t.Arg3);
    for (int i = 1; i <= MapNpcCapacity; ++i)
        v(r.Npcs[static_cast<std::size_t>(i)]);
}

// Puts fields into a message being built.
struct WireWriter {
    MessageBuilder& b;
    template <int N> void operator()(const FixedText<N>& t) const { b.trimmed(t.trimmedView()); }
    void operator()(std::uint8_t v) const { b.num(v); }
    void operator()(std::int16_t v) const { b.num(v); }
    void operator()(std::int32_t v) const { b.num(v); }
};

// Takes fields from a message, starting at field `next`; throws BadMessage when one is missing
// or out of its range.
struct WireReader {
    const MessageReader& r;
    int next;
    template <int N> void operator()(FixedText<N>& t) { t.assign(r.latin1(next++)); }
    void operator()(std::uint8_t& v) { v = r.u8(next++); }
    void operator()(std::int16_t& v) { v = r.i16(next++); }
    void operator()(std::int32_t& v) { v = r.i32(next++); }
};

// Counts the fields of a record's wire form.
struct WireCounter {
    int n = 0;
    template <typename T> void operator()(const T&) { ++n; }
};

// Whole definitions after their number, as "SAVEITEM" ... send them and "edititem" ... bring them
// back. Decoding reads every field into a copy first: a bad message leaves `out` untouched.
template <typename T, typename ForEach>
void EncodeRecord(MessageBuilder& b, const T& r, ForEach each) {
    WireWriter w{b};
    each(r, w);
}
template <typename T, typename ForEach>
void DecodeRecord(const MessageReader& m, int first, T& out, ForEach each) {
    T scratch = out;
    WireReader rd{m, first};
    each(scratch, rd);
    out = scratch;
}

inline void EncodeItemFields(MessageBuilder& b, const ItemRecord& r) {
    EncodeRecord(b, r, [](auto& x, auto& v) { ForEachItemField(x, v); });
}
inline void DecodeItemFields(const MessageReader& m, int first, ItemRecord& out) {
    DecodeRecord(m, first, out, [](auto& x, auto& v) { ForEachItemField(x, v); });
}
inline void EncodeNpcFields(MessageBuilder& b, const NpcRecord& r) {
    EncodeRecord(b, r, [](auto& x, auto& v) { ForEachNpcField(x, v); });
}
inline void DecodeNpcFields(const MessageReader& m, int first, NpcRecord& out) {
    DecodeRecord(m, first, out, [](auto& x, auto& v) { ForEachNpcField(x, v); });
}
inline void EncodeShopFields(MessageBuilder& b, const ShopRecord& r) {
    EncodeRecord(b, r, [](auto& x, auto& v) { ForEachShopField(x, v); });
}
inline void DecodeShopFields(const MessageReader& m, int first, ShopRecord& out) {
    DecodeRecord(m, first, out, [](auto& x, auto& v) { ForEachShopField(x, v); });
}
inline void EncodeSpellFields(MessageBuilder& b, const SpellRecord& r) {
    EncodeRecord(b, r, [](auto& x, auto& v) { ForEachSpellField(x, v); });
}
inline void DecodeSpellFields(const MessageReader& m, int first, SpellRecord& out) {
    DecodeRecord(m, first, out, [](auto& x, auto& v) { ForEachSpellField(x, v); });
}

} // namespace halvora
