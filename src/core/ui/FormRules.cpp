#include "core/ui/FormRules.h"

namespace core::ui {

FieldRule required(const QString& message)
{
    return [message](const QString& value) { return value.isEmpty() ? message : QString(); };
}

FieldRule rule(std::function<bool(const QString& value)> passes, const QString& message)
{
    return [passes = std::move(passes), message](const QString& value) {
        return passes(value) ? QString() : message;
    };
}

FieldRule checked(std::function<std::optional<QString>(const QString& value)> check)
{
    return [check = std::move(check)](const QString& value) { return check(value).value_or(QString()); };
}

bool FormRules::run() const
{
    bool valid = true;
    for (const Row& row : m_rows) {
        const QString value = row.value();
        QString error;
        for (const FieldRule& fieldRule : row.rules) {
            error = fieldRule(value);
            if (!error.isEmpty())
                break;
        }
        row.show(error);
        valid = valid && error.isEmpty();
    }
    return valid;
}

} // namespace core::ui
