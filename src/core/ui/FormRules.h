#pragma once

// The validation table of a form: for each field, the value it looks at (the value the request
// sends, or as the form has always checked it) and its rules in order. Running the table shows
// under each field the message of its first failing rule and clears the others; the input itself
// is never touched, so a failed check or a failed save leaves what the user typed and picked.
// Checks that no one field answers for (all fields filled, a church known) stand in the table as
// gates, in the order the form makes them.

#include <QList>
#include <QString>

#include <functional>
#include <initializer_list>
#include <optional>

namespace core::ui {

// One rule on a value: the message shown when it fails, empty when it passes.
using FieldRule = std::function<QString(const QString& value)>;

// Fails on an empty value.
FieldRule required(const QString& message);
// Fails when `passes` says no.
FieldRule rule(std::function<bool(const QString& value)> passes, const QString& message);
// A check that words its own failure (none: passes).
FieldRule checked(std::function<std::optional<QString>(const QString& value)> check);

// The value a rule looks at: a field's text as it stands, or a choice field's value (empty while none).
template <typename Field> std::function<QString()> textOf(Field* field)
{
    return [field] { return field->text(); };
}
// A text field's text as a request that trims it sends it: blanks alone count as empty.
template <typename Field> std::function<QString()> trimmedTextOf(Field* field)
{
    return [field] { return field->text().trimmed(); };
}
template <typename Field> std::function<QString()> choiceOf(Field* field)
{
    return [field] { return field->value().value_or(QString()); };
}

class FormRules {
public:
    // `field` is any field with setErrorText(QString): the text fields, the choice field.
    template <typename Field>
    FormRules& add(Field* field, std::function<QString()> value, std::initializer_list<FieldRule> rules)
    {
        return add(field, std::move(value), QList<FieldRule>(rules));
    }
    // The same with a list of rules made elsewhere (an amount field's, say).
    template <typename Field>
    FormRules& add(Field* field, std::function<QString()> value, QList<FieldRule> rules)
    {
        m_rows.append({[field](const QString& error) { field->setErrorText(error); }, std::move(value),
                       std::move(rules)});
        return *this;
    }

    // A check on the form as a whole. It is reached only while every row before it passed; when it
    // fails, `report` shows `message` (a dialog, a snackbar), and the rows after it are cleared
    // without being checked.
    FormRules& gate(std::function<bool()> passes, const QString& message,
                    std::function<void(const QString&)> report);

    // Runs the rows in order, shows their messages; true when all pass.
    bool run() const;

private:
    struct Row {
        std::function<void(const QString&)> show;
        std::function<QString()> value;
        QList<FieldRule> rules;
        bool gate = false;
    };
    QList<Row> m_rows;
};

} // namespace core::ui
