#pragma once

#include <QList>
#include <QSize>
#include <QString>
#include <QStringList>

namespace catalogue {

// Writes one picture per page into `folder` (made when missing, refused when it holds pictures
// already): the login, sign-up and password-recovery pages ("login"), then every page and dialog of
// the four shells ("ulmaro", "yulmaro", "bn", "bnyulmaro"), each logged into with its demo account
// against a fresh in-process stand-in, at 1400x900 and at 800x600. `groups` limits it to some of
// those; empty: all. Returns 0, or 1 when a page could not be reached or did not come to rest.
int writeCatalogue(const QString& folder, const QStringList& groups);

// Goes through the same pages at each of `sizes` without taking pictures, and names each page where a
// button the user must press is not shown whole. Returns 0 when every button is whole but the cuts
// known to remain (listed in Capture.cpp), 1 when another is cut, when a known one has gone (with
// every group gone through), or when a page could not be reached or did not come to rest.
int checkWholePages(const QList<QSize>& sizes, const QStringList& groups);

} // namespace catalogue
