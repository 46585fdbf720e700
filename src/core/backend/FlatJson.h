#pragma once

#include <QByteArrayView>
#include <QString>

#include <functional>
#include <optional>
#include <span>

namespace core {

// A quick reader for the usual shape of a list reply: a JSON array of flat objects whose values are
// texts or null, read straight from the bytes, without a QJsonDocument in between. It takes only
// what it can read exactly as QJsonDocument does; on anything else (a number, a boolean, a nested
// value, a wanted key given twice, an escape it leaves alone, a byte-order mark in a text, text that
// is not JSON) it stops and returns false, and the caller reads the body the plain way, which also
// words any error.
//
// Each object reaches `take` as one value per key of `keys`, in that order: none for a key that is
// missing or null. Other keys are skipped. Values may be moved out. Repeated texts of a key share
// one string.
bool readFlatRecords(QByteArrayView body, std::span<const QByteArrayView> keys,
                     const std::function<void(std::span<std::optional<QString>> values)>& take);

} // namespace core
