/*
 * Builds validation rules as closures and runs them over a form's rows in order. A rule answers
 * with its message or an empty string, and run() reads the empty string as a pass. Field rows
 * report every time, while gates report only on failure and change how the rows after them are
 * treated.
 */
#include "core/ui/FormRules.h"

namespace core::ui {

FieldRule required(const QString& message)
{
    return [message](const QString& value) { return value.isEmpty() ? message : QString(); };
}

// The message must not be empty, since a failure without words would count as a pass.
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

FormRules& FormRules::gate(std::function<bool()> passes, const QString& message,
                           std::function<void(const QString&)> report)
{
    m_rows.append({std::move(report),
                   {},
                   {rule([passes = std::move(passes)](const QString&) { return passes(); }, message)},
                   true});
    return *this;
}

bool FormRules::run() const
{
    bool valid = true;
    bool stopped = false;
    // If a field fails, later gates are skipped but later fields are still checked. If a gate
    // fails, later fields are only cleared.
    for (const Row& row : m_rows) {
        if (row.gate && !valid)
            continue;
        if (stopped) {
            row.show(QString());
            continue;
        }
        const QString value = row.value ? row.value() : QString();
        QString error;
        for (const FieldRule& fieldRule : row.rules) {
            error = fieldRule(value);
            if (!error.isEmpty())
                break;
        }
        if (row.gate) {
            // A gate speaks only when it fails: there is no line of its own to clear.
            if (!error.isEmpty()) {
                row.show(error);
                valid = false;
                stopped = true;
            }
            continue;
        }
        row.show(error);
        valid = valid && error.isEmpty();
    }
    return valid;
}

} // namespace core::ui
