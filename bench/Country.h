/*
 * Generates a repeatable set of rows and writes them into tables that must already exist.
 * seedCountry opens the database and runs five natInsert batches inside one transaction; each
 * batch asks a lambda for row i, whose values come from i alone, except that the Sunday dates
 * follow the day of the run. Churches are linked to the other tables by name, not by an id, so
 * every table takes that name from churchName. A failed batch turns `ok` false, which skips the
 * batches after it and the COMMIT.
 */
#pragma once

// A country as the national benchmarks serve it: 200 churches, their members (one in 125 a pastor),
// youths, committees and a year of Sunday head counts, written straight into the stand-in's own
// tables, as its endpoints read them.
#include "DemoNames.h"

#include <sqlite3.h>

#include <QDate>
#include <QString>

#include <cstdio>
#include <functional>
#include <optional>
#include <string>
#include <vector>

namespace bench {

inline constexpr int kChurches = 200;
inline constexpr int kCommitteePerChurch = 8;
inline constexpr int kSundays = 52;
// One member in this many is a pastor: two or three a church.
inline constexpr int kPastorEvery = 125;

// The padded number keeps the names distinct while the six towns repeat: index 0 gives "Église
// Locale n°001 de Cocody", and index 6 gives n°007, again in Cocody.
inline std::string churchName(int i)
{
    return QStringLiteral("Église Locale n°%1 de %2")
        .arg(i + 1, 3, 10, QLatin1Char('0'))
        .arg(QString::fromUtf8(kVilles[i % 6]))
        .toStdString();
}

inline bool natExec(sqlite3* db, const char* sql)
{
    char* message = nullptr;
    if (sqlite3_exec(db, sql, nullptr, nullptr, &message) == SQLITE_OK)
        return true;
    // `message` can be null, hence the fallback to the connection's own text. A message SQLite did
    // allocate has to go back through sqlite3_free, which accepts null.
    std::fprintf(stderr, "seeding: %s\n", message ? message : sqlite3_errmsg(db));
    sqlite3_free(message);
    return false;
}

// One INSERT per row, with the values `row(i)` gives (every value a text; an empty optional: NULL).
inline bool natInsert(sqlite3* db, const char* sql, int count,
                      const std::function<std::vector<std::optional<std::string>>(int)>& row)
{
    sqlite3_stmt* statement = nullptr;
    if (sqlite3_prepare_v2(db, sql, -1, &statement, nullptr) != SQLITE_OK) {
        std::fprintf(stderr, "seeding: %s\n", sqlite3_errmsg(db));
        return false;
    }
    bool ok = true;
    for (int i = 0; ok && i < count; ++i) {
        const std::vector<std::optional<std::string>> values = row(i);
        // Placeholders count from 1, columns from 0. SQLITE_TRANSIENT makes SQLite copy each text,
        // as `values` is gone at the end of the turn while the binding stays on the statement.
        for (std::size_t c = 0; c < values.size(); ++c) {
            if (values[c])
                sqlite3_bind_text(statement, int(c) + 1, values[c]->c_str(), int(values[c]->size()),
                                  SQLITE_TRANSIENT);
            else
                sqlite3_bind_null(statement, int(c) + 1);
        }
        ok = sqlite3_step(statement) == SQLITE_DONE;
        // A stepped statement takes no new bindings until it is reset. The reset keeps the old
        // ones, so a row with fewer values than the SQL has placeholders would reuse the previous
        // row's.
        sqlite3_reset(statement);
    }
    sqlite3_finalize(statement);
    return ok;
}

// The country of `members` members and `youths` youths: the stand-in's own tables, filled as its
// endpoints read them. No photos, so that no image download competes with the pages.
inline bool seedCountry(const QString& file, int members, int youths)
{
    sqlite3* db = nullptr;
    if (sqlite3_open(file.toUtf8().constData(), &db) != SQLITE_OK)
        return false;
    // Waits up to five seconds for a lock held by another connection instead of failing at once.
    sqlite3_busy_timeout(db, 5000);
    const auto n = [](int i) { return std::to_string(i); };
    const auto civilite = [](int i) {
        return std::string(i % 7 == 6 ? "Enfant" : (i % 2 ? "Femme" : "Homme"));
    };
    // Without this, each INSERT would be a transaction of its own and much slower. Closing the
    // connection without a COMMIT rolls the rows back, so a failed batch leaves no partial
    // country.
    bool ok = natExec(db, "BEGIN");
    ok = ok && natInsert(db, "INSERT INTO eglises (nom_eglise, adresse_eglise) VALUES (?, ?)", kChurches,
                         [&](int i) -> std::vector<std::optional<std::string>> {
                             return {churchName(i), std::string(kVilles[(i + 3) % 6]) + ", Abidjan"};
                         });
    ok =
        ok && natInsert(db,
                        "INSERT INTO fideles (nom, prenom, telephone, domicile, responsabilite, profession, "
                        "baptise, eglise_locale, photo, civilite) VALUES (?, ?, ?, ?, ?, ?, ?, ?, ?, ?)",
                        members, [&](int i) -> std::vector<std::optional<std::string>> {
                            // 125 is a multiple of 5, so a pastor also meets the test for "Diacre"
                            // and has to be picked first: member 0 is a pastor, 5 a "Diacre", 1 to
                            // 4 are "Membre".
                            const bool pastor = i % kPastorEvery == 0;
                            return {std::string(kNoms[i % 15]) + n(i % 97),
                                    std::string(kPrenoms[i % 13]),
                                    "+225 07 " + n(10000000 + i * 37 % 89999999),
                                    std::string(kVilles[i % 6]),
                                    std::string(pastor ? "Pasteur principal" : (i % 5 ? "Membre" : "Diacre")),
                                    pastor ? std::string("Pasteur") : "Profession " + n(i % 40),
                                    std::string(i % 3 ? "Oui" : "Non"),
                                    churchName(i % kChurches),
                                    std::nullopt,
                                    civilite(i)};
                        });
    ok = ok &&
         natInsert(db,
                   "INSERT INTO jeunes (nom, prenom, civilite, telephone, domicile, profession, "
                   "responsabilite, baptise, photo, eglise_locale) VALUES (?, ?, ?, ?, ?, ?, ?, ?, ?, ?)",
                   youths, [&](int i) -> std::vector<std::optional<std::string>> {
                       return {std::string(kNoms[(i + 4) % 15]) + n(i % 89),
                               std::string(kPrenoms[(i + 2) % 13]),
                               civilite(i),
                               "+225 05 " + n(20000000 + i * 41 % 79999999),
                               std::string(kVilles[(i + 1) % 6]),
                               std::string("Étudiant"),
                               std::string("Membre"),
                               std::string(i % 4 ? "Oui" : "Non"),
                               std::nullopt,
                               churchName(i % kChurches)};
                   });
    // Needs at least kCommitteePerChurch entries, since i % kCommitteePerChurch indexes it. Row 17
    // is church 2 (17 / 8) with post 1, "Secrétaire".
    const char* const posts[] = {"Pasteur",    "Secrétaire", "Trésorier",  "Diacre",
                                 "Diaconesse", "Ancien",     "Conseiller", "Responsable des jeunes"};
    ok = ok &&
         natInsert(db,
                   "INSERT INTO comite_local (nom_prenom, poste, photo_path, eglise_locale) "
                   "VALUES (?, ?, ?, ?)",
                   kChurches * kCommitteePerChurch, [&](int i) -> std::vector<std::optional<std::string>> {
                       return {std::string(kPrenoms[i % 13]) + " " + kNoms[(i / 3) % 15],
                               std::string(posts[i % kCommitteePerChurch]), std::nullopt,
                               churchName(i / kCommitteePerChurch)};
                   });
    // dayOfWeek() runs from 1 for Monday to 7 for Sunday; the remainder turns 7 into 0, so a
    // Sunday counts as the last one and a Wednesday goes back three days.
    const QDate lastSunday = QDate::currentDate().addDays(-(QDate::currentDate().dayOfWeek() % 7));
    ok = ok && natInsert(db,
                         "INSERT INTO effectifs_culte (dateEffectif, eglise_locale, effectif_homme, "
                         "effectif_femmes, effectif_enfants, effectif_visiteurs) VALUES (?, ?, ?, ?, ?, ?)",
                         kChurches * kSundays, [&](int i) -> std::vector<std::optional<std::string>> {
                             // Rows run church by church, newest week first: row 105 is church 2,
                             // week 1, with 32 men, 50 women, 13 children and 4 visitors.
                             const int week = i % kSundays;
                             return {lastSunday.addDays(-7 * week).toString(Qt::ISODate).toStdString(),
                                     churchName(i / kSundays),
                                     n(20 + (week * 7 + i) % 25),
                                     n(30 + (week * 5 + i) % 30),
                                     n(10 + (week * 3 + i) % 15),
                                     n((week + i) % 6)};
                         });
    ok = ok && natExec(db, "COMMIT");
    sqlite3_close(db);
    return ok;
}

} // namespace bench
