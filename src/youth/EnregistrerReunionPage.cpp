#include "youth/EnregistrerReunionPage.h"
#include "core/ui/SnackbarHost.h"
#include "core/ui/Theme.h"

#include "youth/ReunionApiYULMARO.h"

#include <QEvent>
#include <QPushButton>
#include <QScrollArea>

namespace youth {

namespace {

// The room the floating save button keeps from the bottom of the form.
constexpr int kReunionSaveMargin = 16;

shared::MeetingEntrySetup youthReunionEntry()
{
    shared::MeetingEntrySetup setup;
    setup.endpoints = youthReunions();
    setup.family = shared::Family::Youth;
    setup.errorColor = core::theme::kRedBright;
    setup.successColor = core::theme::kSuccess;
    return setup;
}

} // namespace

EnregistrerReunionPage::EnregistrerReunionPage(std::function<void()> onSaved, QWidget* parent)
    : shared::MeetingEntryPage(youthReunionEntry(), std::move(onSaved), parent)
{
    m_form = findChild<QScrollArea*>(QStringLiteral("reunionForm"));
    m_floatingSave = findChild<QPushButton*>(QStringLiteral("enregistrerReunionButton"));
    // Over the form, at the bottom centre, shown with the form; the page keeps room at its foot for it.
    m_floatingSave->setParent(this);
    m_floatingSave->setVisible(m_form->isVisible());
    // The form's messages show at its foot: the button rises above them.
    core::ui::keepClearOfSnackbars({m_floatingSave});
    m_form->installEventFilter(this);
    placeSave();
}

bool EnregistrerReunionPage::eventFilter(QObject* watched, QEvent* event)
{
    if (watched == m_form && (event->type() == QEvent::Show || event->type() == QEvent::Hide)) {
        m_floatingSave->setVisible(event->type() == QEvent::Show);
        placeSave();
    }
    return shared::MeetingEntryPage::eventFilter(watched, event);
}

void EnregistrerReunionPage::resizeEvent(QResizeEvent* event)
{
    shared::MeetingEntryPage::resizeEvent(event);
    placeSave();
}

void EnregistrerReunionPage::placeSave()
{
    const QSize size = m_floatingSave->sizeHint();
    m_floatingSave->setGeometry((width() - size.width()) / 2, height() - size.height() - kReunionSaveMargin,
                                size.width(), size.height());
    m_floatingSave->raise();
}

} // namespace youth
