#pragma once

#include "support/TestEnv.h"

#include <QByteArray>
#include <QString>
#include <QTest>

// What the tests of a page both families show have in common: a row per family ("local", "youth") in
// each table, the family a row names, and a session signed in to the same church.

// The church the sessions of these tests are signed in to.
inline const QString kFamilyChurch = QStringLiteral("Église Locale de Bethel");

// A row per family of the "family" column, named after it.
inline void addFamilyRows()
{
    for (const char* family : {"local", "youth"})
        QTest::newRow(family) << QString::fromLatin1(family);
}

// The row "name (family)", its "family" column filled.
inline QTestData& familyRow(const char* family, const char* name)
{
    return QTest::newRow((QByteArray(name) + " (" + family + ")").constData()) << QString::fromLatin1(family);
}

// Of a page's two families, the one a row names: `youth` for "youth", `local` otherwise.
template <typename Family>
const Family& familyNamed(const QString& name, const Family& local, const Family& youth)
{
    return name == QLatin1String("youth") ? youth : local;
}

// Signs `env` in as the first administrator of the kind `admin` of the test church.
inline void signInFamily(TestEnv& env, const QString& admin)
{
    env.signIn(kFamilyChurch, admin, QStringLiteral("1"));
}
