#pragma once

#include "platform/Database.h"

#include <QString>

#include <array>
#include <memory>

// What the system settings window shows and saves.
struct SettingsForm {
    QString companyName; // gsmc
    QString portText;    // ckh, "COM1" ... "COM12" or as typed
    // The feature switches dzdt, yxjhgn, wxjhgn, dtjhgn (electronic map,
    // ordered, unordered and multi-day plans).
    std::array<bool, 4> switches{};
    // Typed passwords of the roles in Roles::All() order. A load
    // leaves them empty: stored passwords are hashes and never shown. On a
    // save an empty field keeps that role's password.
    std::array<QString, 3> passwords;
    // The display reader's two lines of machine information (zwjm), used
    // only while the series in force is "Thorn시리즈".
    QString machineLine1;
    QString machineLine2;
};

// Loads and saves the settings row of gtsys and the role passwords of gtlogin.
class SettingsStore {
public:
    explicit SettingsStore(std::shared_ptr<platform::Database> db);

    // The stored values; a value that cannot be read stays empty. The
    // machine information is read only under the series "Thorn시리즈".
    SettingsForm Load(const QString& currentSeries) const;

    // Writes everything in one transaction: the settings row (inserted when
    // there is none), a hash of each typed password (a missing role row is
    // inserted, with the hash of the empty text when nothing was typed) and,
    // under "Thorn시리즈" when a line is filled in, the machine information.
    // Throws DbError, and then nothing is written.
    void Save(const SettingsForm& form, const QString& currentSeries);

private:
    std::shared_ptr<platform::Database> m_db;
};
