#pragma once

#include <QString>

#include <stdexcept>

namespace core {

// What every error the program raises about the backend has in common: one French text.
class Error : public std::exception {
public:
    explicit Error(QString detail) : m_detail(std::move(detail)) {}
    const QString& detail() const { return m_detail; }

private:
    QString m_detail;
};

// An error the program raises itself. Its text form is "Exception: " followed by its message;
// an operation that catches one and raises its own nests that text in the new message.
class AppError : public Error {
public:
    using Error::Error;
    const QString& message() const { return detail(); }
    QString text() const { return QStringLiteral("Exception: ") + detail(); }
    const char* what() const noexcept override { return "AppError"; }
};

// A reply body that is not JSON.
class FormatError : public Error {
public:
    using Error::Error;
    const QString& description() const { return detail(); }
    const char* what() const noexcept override { return "FormatError"; }
};

// A reply that parsed as JSON but holds a value of the wrong type where a record expects another.
class DecodeError : public Error {
public:
    using Error::Error;
    const QString& description() const { return detail(); }
    const char* what() const noexcept override { return "DecodeError"; }
};

} // namespace core
