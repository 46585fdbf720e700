#pragma once

// The frame both password recovery pages share: an indigo app bar, then, centred in a scrolling
// column, an icon, a title, a line of explanation and a card that holds the form.

#include "core/backend/Outcome.h"

#include <QByteArray>
#include <QString>
#include <optional>

#include <functional>

class QVBoxLayout;
class QWidget;

namespace core::ui {
class OutlinedField;
} // namespace core::ui

namespace accounts {

class SubmitSlot;

struct RecoveryPageTexts {
    QString barTitle;
    QString icon; // Material Icons name
    QString title;
    QString line;
    int cardWidth = 580;
};

// Lays `page` out and returns the layout of the card's form, to which the page adds its fields.
QVBoxLayout* buildRecoveryPage(QWidget* page, const RecoveryPageTexts& texts);

// An outlined field of the recovery forms (corner radius 12).
core::ui::OutlinedField* makeRecoveryField(const QString& label, const QString& hint, const QString& icon,
                                           const QString& objectName);

// The form's full-width indigo button, in its slot; the ring that stands in for it is named
// `objectName` + "Progress".
SubmitSlot* makeRecoverySubmit(const QString& label, const QString& objectName);

// The recovery pages' error alert: "Erreur" in bold red, the message, "OK".
void showRecoveryError(QWidget* page, const QString& message);

struct RecoveryOutcome {
    bool succeeded = false;
    // On success the text of the success alert, otherwise that of the error alert.
    QString message;
};

// Both recovery endpoints answer alike, so one reading serves: a success keeps its own message when
// it has one, else `successFallback`; a problem becomes the text of the error alert.
RecoveryOutcome recoveryOutcome(const core::Outcome<std::optional<QString>>& reply,
                                const QString& successFallback);

} // namespace accounts
