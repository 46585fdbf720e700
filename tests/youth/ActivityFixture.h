/*
 * Drives the date and time fields of the youth forms the way a user does, and gives short access
 * to a field's text and error. Both pickers follow one path: click the field, let events settle,
 * set the value in the popup, press OK, then check that the popup is gone. They return false
 * instead of failing, so callers wrap them in QVERIFY.
 */
#pragma once

#include "YouthFixture.h"

#include "core/ui/DatePicker.h"
#include "core/ui/FilledTextField.h"
#include "core/ui/TimePicker.h"
#include "support/PageDriver.h"

#include <QCalendarWidget>
#include <QLineEdit>
#include <QPushButton>
#include <QTimeEdit>
#include <QtTest>

// Helpers of the activity, attendance and programme tests.
namespace youthtest {

// Clicks into the read-only field of that name and picks `day` in the date picker it opens.
inline bool pickDate(const PageDriver& p, const QString& field, const QDate& day)
{
    auto* target = p.find<core::ui::FilledTextField>(field);
    if (!target)
        return false;
    QTest::mouseClick(target->edit(), Qt::LeftButton);
    PageDriver::settle();
    auto* picker = p.find<core::ui::DatePicker>();
    if (!picker)
        return false;
    picker->calendar()->setSelectedDate(day);
    QTest::mouseClick(picker->okButton(), Qt::LeftButton);
    PageDriver::settle();
    // A picker still open after OK counts as failure.
    return p.find<core::ui::DatePicker>() == nullptr;
}

inline bool pickTime(const PageDriver& p, const QString& field, const QTime& time)
{
    auto* target = p.find<core::ui::FilledTextField>(field);
    if (!target)
        return false;
    QTest::mouseClick(target->edit(), Qt::LeftButton);
    PageDriver::settle();
    auto* clock = p.find<core::ui::TimePicker>();
    if (!clock)
        return false;
    clock->timeEdit()->setTime(time);
    QTest::mouseClick(clock->okButton(), Qt::LeftButton);
    PageDriver::settle();
    return p.find<core::ui::TimePicker>() == nullptr;
}

// This and the next two helpers need the named field to exist in the driven window.
inline QString fieldText(const PageDriver& p, const QString& name)
{
    return p.find<core::ui::FilledTextField>(name)->text();
}

inline QString fieldError(const PageDriver& p, const QString& name)
{
    return p.find<core::ui::FilledTextField>(name)->errorText();
}

inline void setField(const PageDriver& p, const QString& name, const QString& text)
{
    p.find<core::ui::FilledTextField>(name)->setText(text);
}

} // namespace youthtest
