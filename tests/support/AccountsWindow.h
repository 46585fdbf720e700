#pragma once

// Header only: the support library does not link the account pages, the tests that include this do.

#include "app/MainWindow.h"
#include "core/ui/Navigator.h"
#include "core/ui/OutlinedField.h"
#include "core/ui/OverlayDialog.h"
#include "support/PageDriver.h"

#include <QAbstractButton>
#include <QLabel>
#include <QLineEdit>
#include <QTest>

#include <memory>

// The window of the sign-up and recovery tests, seen through the page on top of its route: that
// page's outlined fields and buttons, and the dialog it has open.
struct AccountsWindow : PageDriver {
    explicit AccountsWindow(QWidget* home) : PageDriver(std::make_unique<app::MainWindow>(home)) {}

    core::ui::Navigator* nav() const { return navigator(); }

    core::ui::OutlinedField* field(const QString& name) const
    {
        return top()->findChild<core::ui::OutlinedField*>(name);
    }
    void set(const QString& name, const QString& text) const { field(name)->edit()->setText(text); }
    QString error(const QString& name) const { return field(name)->errorText(); }
    // Clicks a button of the page on top, not one of the pages under it with the same name.
    void click(const QString& name) const
    {
        auto* button = top()->findChild<QAbstractButton*>(name);
        QVERIFY2(button, qPrintable(name));
        QTest::mouseClick(button, Qt::LeftButton);
    }

    // The error alert's message, or the success dialog's (read from its accessible name).
    QString dialogMessage() const
    {
        auto* d = dialog();
        if (!d)
            return {};
        if (auto* label = d->findChild<QLabel*>(QStringLiteral("alertMessage")))
            return label->text();
        if (auto* label = d->findChild<QLabel*>(QStringLiteral("successMessage")))
            return label->accessibleName();
        return {};
    }
};
