#pragma once

#include "Database.h"

#include <QByteArray>
#include <QByteArrayView>
#include <QString>
#include <QVariantList>

#include <functional>
#include <initializer_list>
#include <optional>

namespace standin {

// Appends UTF-8 text as a JSON string, byte for byte as QJsonDocument writes it: quote, backslash
// and the control characters escaped, everything else kept as it is.
void appendJsonString(QByteArray& out, QByteArrayView utf8);

// A column's value as QVariant::toString() gives it (null: empty), as a JSON string.
void appendTextValue(QByteArray& out, const SqlRow& row, int column);

// The columns from `first` on, each after its key ("ID":), as appendTextValue writes them, separated
// by commas and preceded by one.
void appendTextColumns(QByteArray& out, const SqlRow& row, int first,
                       std::initializer_list<const char*> keys);

// A list reply written straight from a query's rows into one buffer, so that no row is held longer
// than it takes to write it: `open`, the rows writeRow keeps (it returns false to leave one out)
// separated by commas, then `close`. None when the query fails.
std::optional<QByteArray> jsonRows(Database& db, const QString& sql, const QVariantList& params,
                                   QByteArrayView open, QByteArrayView close,
                                   const std::function<bool(QByteArray&, const SqlRow&)>& writeRow);

// The same list written into `out`, handed to flush (which empties it) each time it reaches flushAt
// bytes; the last bytes stay in `out`. False when the query fails, part of the list maybe flushed.
bool writeJsonRows(Database& db, const QString& sql, const QVariantList& params, QByteArrayView open,
                   QByteArrayView close, const std::function<bool(QByteArray&, const SqlRow&)>& writeRow,
                   QByteArray& out, const std::function<void(QByteArray&)>& flush, qsizetype flushAt);

} // namespace standin
