#include "youth/EnregistrerReunionPage.h"
#include "core/ui/Theme.h"

#include "youth/ReunionApiYULMARO.h"

#include <QEvent>
#include <QFontMetrics>
#include <QLabel>
#include <QLayout>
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
    m_fileLine = findChild<QLabel*>(QStringLiteral("fichierName"));
    // Off the form's last row and over the form, at the bottom centre, shown with the form; the form
    // keeps room below its last field to scroll clear of it.
    m_floatingSave->setParent(this);
    m_floatingSave->setVisible(m_form->isVisible());
    m_form->installEventFilter(this);
    if (QLayout* column = m_form->widget()->layout()) {
        QMargins margins = column->contentsMargins();
        margins.setBottom(margins.bottom() + m_floatingSave->sizeHint().height() + kReunionSaveMargin);
        column->setContentsMargins(margins);
    }
    m_fileLine->installEventFilter(this);
    placeSave();
}

bool EnregistrerReunionPage::eventFilter(QObject* watched, QEvent* event)
{
    if (watched == m_form && (event->type() == QEvent::Show || event->type() == QEvent::Hide)) {
        m_floatingSave->setVisible(event->type() == QEvent::Show);
        placeSave();
    } else if (watched == m_fileLine && event->type() == QEvent::Resize) {
        elideFileLine();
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

// The file's name (kept whole as the line's accessible name) cut to the line's present width, so
// that it ends with "…" only when it does not fit.
void EnregistrerReunionPage::elideFileLine()
{
    const QString text = m_fileLine->accessibleName();
    const QString shown =
        QFontMetrics(m_fileLine->font()).elidedText(text, Qt::ElideRight, m_fileLine->width());
    if (shown != m_fileLine->text())
        m_fileLine->setText(shown);
}

} // namespace youth
