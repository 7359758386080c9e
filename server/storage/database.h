#pragma once
// Accounts and characters in SQLite (WAL journal, prepared statements only). Every write
// is committed before the call returns, so an answer sent afterwards never promises more
// than is on disk.
#include "character.h"
#include <QByteArray>
#include <QString>
#include <array>
#include <memory>
#include <optional>
#include <vector>

struct sqlite3;
struct sqlite3_stmt;

namespace halvora::server {

struct Account {
    qint64 id = 0;
    QString name;
    QByteArray passwordHash;
    int access = 0;
};

class Statement;

class Database {
public:
    Database();
    ~Database();
    Database(const Database&) = delete;
    Database& operator=(const Database&) = delete;

    // Opens or creates the database file and its tables.
    bool open(const QString& path, QString* error);
    void close();

    std::optional<Account> findAccount(const QString& name);
    // The new account's id; nullopt if the name is taken or the write failed.
    std::optional<qint64> createAccount(const QString& name, const QByteArray& hash, int access);
    qint64 accountCount();
    bool deleteAccount(qint64 accountId); // with its characters

    // Slots 1..3 of the account (index 0 unused).
    std::array<std::optional<CharacterSummary>, 4> characterList(qint64 accountId);
    std::optional<Character> loadCharacter(qint64 accountId, int slot);
    bool characterNameTaken(const QString& name);
    // Stores a new character; its id is written back. False if the slot or name is taken.
    bool createCharacter(Character& c);
    bool deleteCharacter(qint64 accountId, int slot);
    // Saves the changing parts of many characters in one transaction.
    bool saveCharacters(const std::vector<const Character*>& characters);

    QString lastError() const { return lastError_; }

    // Staff: bans, stored server values and the world's edits (database_staff.cpp).
    struct Ban {
        QString account;
        QString character; // the name the ban was given for
        QString by;
        qint64 when = 0; // seconds since 1970
    };
    std::optional<Account> accountOfCharacter(const QString& characterName);
    bool setAccess(qint64 accountId, int level);
    bool addBan(qint64 accountId, const QString& character, const QString& by);
    bool isBanned(qint64 accountId);
    std::vector<Ban> bans();
    int clearBans(); // how many were removed; -1 on failure
    std::optional<QString> value(const QString& key);
    bool setValue(const QString& key, const QString& value);
    struct WorldEdit {
        QString kind; // "item", "npc", "shop", "spell", "map"
        int number = 0;
        QByteArray fields; // the record as its wire message
    };
    bool saveWorldEdit(const WorldEdit& edit);
    std::vector<WorldEdit> worldEdits();

private:
    bool openStaffTables();
    bool exec(const char* sql);
    bool begin();
    bool commit();
    void rollback();
    std::unique_ptr<Statement> prepare(const char* sql);
    bool migrate();
    bool prepareAll();
    void noteError();

    sqlite3* db_ = nullptr;
    QString lastError_;
    std::unique_ptr<Statement> findAccount_, insertAccount_, countAccounts_, deleteAccount_,
        deleteAccountChars_, listChars_, loadChar_, nameTaken_, insertChar_, deleteChar_, saveChar_;
};

} // namespace halvora::server
