/*
 * Builds the panel that creates a youth group and sends its name, with the church's, to the
 * backend. The constructor lays out the header, the name field, the church line and the buttons. A
 * click on save goes to _submitForm, which checks the name, and from there to _sendGroupData,
 * which makes the request. The busy state is set before the request and is the first thing undone
 * when the answer comes. A success empties the field, runs the callback and closes the dialog; a
 * failure leaves the form open with the name as typed, ready for another try.
 */
#include "youth/GroupeRegistrationForm.h"

#include "youth/GroupPageParts.h"
#include "youth/YouthApi.h"

#include "core/backend/Diagnostics.h"
#include "core/backend/ReplyReader.h"
#include "core/ui/Controls.h"
#include "core/ui/ElidedLabel.h"
#include "core/ui/FilledTextField.h"
#include "core/ui/FormLook.h"
#include "core/ui/FormRules.h"
#include "core/ui/OutlinedField.h"
#include "core/ui/OverlayDialog.h"
#include "core/ui/ScaleBox.h"
#include "core/ui/SnackbarHost.h"
#include "core/ui/Snackbars.h"
#include "core/ui/Theme.h"

#include <QEvent>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QPainter>
#include <QPainterPath>
#include <QPointer>
#include <QPushButton>
#include <QToolButton>
#include <QVBoxLayout>

namespace youth {

namespace theme = core::theme;

namespace {

// While a save runs the button turns grey and a small white ring takes the place of its icon and label.
core::ui::FilledButtonLook registrationSaveLook()
{
    core::ui::FilledButtonLook look;
    look.font = theme::font(theme::kPoppins, 14, QFont::Medium);
    look.background = theme::kIndigo;
    look.hover = theme::kIndigo.darker(110);
    look.disabled = theme::kDisabledFill;
    look.radius = 10;
    // A minimum width of 0 leaves the width to the layout; the height stays at 46 or more.
    look.paddingH = 20;
    look.minimumSize = QSize(0, 46);
    look.icon = QStringLiteral("save");
    // The icon and the ring have the same size, so the swap during a save keeps the same
    // footprint.
    look.iconSize = 20;
    look.ringDiameter = 20;
    look.ringStroke = 2;
    return look;
}

} // namespace

GroupeRegistrationForm::GroupeRegistrationForm(const QString& egliseLocale,
                                               std::function<void()> onGroupAdded, QWidget* parent)
    : QWidget(parent), m_egliseLocale(egliseLocale), m_onGroupAdded(std::move(onGroupAdded))
{
    setObjectName(QStringLiteral("GroupeRegistrationForm"));
    // paintEvent fills a rounded shape, and the corners outside it have to let the page show
    // through.
    setAttribute(Qt::WA_TranslucentBackground);
    auto* column = new QVBoxLayout(this);
    column->setContentsMargins(0, 0, 0, 16);
    column->setSpacing(16);
    auto* header = new QWidget(this);
    header->setObjectName(QStringLiteral("registrationHeader"));
    header->setAttribute(Qt::WA_StyledBackground);
    // The id selector keeps the colour on the header alone and off the label and the cross inside
    // it, so it must match the object name set above. The 16px top corners follow the radius used
    // in paintEvent.
    header->setStyleSheet(
        QStringLiteral("#registrationHeader { background: %1; border-top-left-radius: 16px; "
                       "border-top-right-radius: 16px; }")
            .arg(theme::kIndigo.name()));
    auto* headerRow = new QHBoxLayout(header);
    headerRow->setContentsMargins(20, 12, 8, 12);
    headerRow->addWidget(core::ui::plainLabel(QStringLiteral("Créer un Groupe"),
                                              theme::font(theme::kPoppins, 20, QFont::DemiBold), Qt::white,
                                              header),
                         1);
    auto* cross =
        core::ui::roundIconButton(QStringLiteral("close"), Qt::white, QStringLiteral("Fermer"), header);
    cross->setObjectName(QStringLiteral("closeButton"));
    connect(cross, &QToolButton::clicked, this, &GroupeRegistrationForm::close);
    headerRow->addWidget(cross);
    column->addWidget(header);

    auto* card = new QVBoxLayout;
    card->setContentsMargins(20, 0, 20, 0);
    card->setSpacing(14);
    m_nom = new core::ui::FilledTextField(QStringLiteral("Nom du Groupe"), QStringLiteral("group_add"),
                                          core::ui::registerFieldStyle(), this);
    m_nom->setObjectName(QStringLiteral("nomGroupeField"));
    // The hint shows under the raised label, once the field has the focus.
    m_nom->edit()->installEventFilter(this);
    card->addWidget(m_nom);
    auto* place = new QHBoxLayout;
    auto* pin = new QLabel(this);
    pin->setPixmap(theme::iconPixmap(QStringLiteral("location_on"), 20, theme::kIndigo, devicePixelRatioF()));
    place->addWidget(pin);
    auto* church = core::ui::elidedLabel(QLatin1Char(' ') + m_egliseLocale, theme::font(theme::kPoppins, 14),
                                         theme::kGrey700, this);
    church->setObjectName(QStringLiteral("churchLine"));
    place->addWidget(church, 1);
    card->addLayout(place);
    m_save = new core::ui::FilledButton(QStringLiteral("Enregistrer"), registrationSaveLook(), this);
    m_save->setObjectName(QStringLiteral("saveButton"));
    connect(m_save, &QPushButton::clicked, this, &GroupeRegistrationForm::_submitForm);
    // The box wraps the button and is what goes into the layout, so setBusy can shrink the button
    // without moving the widgets around it.
    m_saveScale = new core::ui::ScaleBox(m_save, this);
    card->addWidget(m_saveScale);
    auto* cancel = core::ui::linkButton(QStringLiteral("Annuler"), theme::font(theme::kPoppins, 14),
                                        theme::kIndigo, this);
    cancel->setObjectName(QStringLiteral("cancelButton"));
    connect(cancel, &QPushButton::clicked, this, &GroupeRegistrationForm::close);
    card->addWidget(cancel, 0, Qt::AlignHCenter);
    column->addLayout(card);
}

void GroupeRegistrationForm::paintEvent(QPaintEvent*)
{
    QPainter painter(this);
    painter.setRenderHint(QPainter::Antialiasing);
    QPainterPath path;
    // The half-pixel inset keeps the 1px outline inside the widget: on a width of 400 the path
    // runs from 0.5 to 399.5, and the pen covers 0 to 1 and 399 to 400. Without it half of the
    // line would be cut off.
    path.addRoundedRect(QRectF(rect()).adjusted(0.5, 0.5, -0.5, -0.5), 16, 16);
    painter.fillPath(path, theme::whiteAt(245));
    painter.setPen(QPen(theme::kIndigo, 1));
    painter.drawPath(path);
}

// Sets the example on focus in and clears it on focus out. The event still goes on to the base
// class, so the edit handles its focus as usual.
bool GroupeRegistrationForm::eventFilter(QObject* watched, QEvent* event)
{
    if (watched == m_nom->edit() && (event->type() == QEvent::FocusIn || event->type() == QEvent::FocusOut))
        m_nom->edit()->setPlaceholderText(event->type() == QEvent::FocusIn ? QStringLiteral("Ex: EBENEZER")
                                                                           : QString());
    return QWidget::eventFilter(watched, event);
}

// Hides QWidget::close, which isn't virtual: inside this class, and in the connections of the
// cross and the cancel button, this version runs. It ends the surrounding dialog without a result
// and does nothing when the form isn't in one.
void GroupeRegistrationForm::close()
{
    if (auto* dialog = core::ui::OverlayDialog::of(this))
        dialog->finish();
}

void GroupeRegistrationForm::setBusy(bool busy)
{
    m_busy = busy;
    // While a save runs the button takes no click and stands pressed in.
    m_save->setBusy(busy);
    m_saveScale->animateTo(busy ? 0.95 : 1.0);
}

// An empty name stops here with the rule's message, and no request starts.
void GroupeRegistrationForm::_submitForm()
{
    core::ui::FormRules rules;
    rules.add(m_nom, core::ui::textOf(m_nom),
              {core::ui::required(QStringLiteral("Veuillez entrer le nom du groupe"))});
    if (rules.run())
        _sendGroupData();
}

void GroupeRegistrationForm::_sendGroupData()
{
    // A second submission during a save is dropped here, so one form can't create the same group
    // twice at once.
    if (m_busy)
        return;
    setBusy(true);
    if (auto* host = core::ui::SnackbarHost::of(this))
        host->hideCurrent();
    // The snackbars belong to the page under the dialog: they stay once the dialog has closed.
    QWidget* page = parentWidget() ? parentWidget() : this;
    // The window is looked up before the request and held weakly, because it may be gone when the
    // answer arrives. Without a parent the form's own window serves.
    QPointer<QWidget> host(page->window());
    api::creationGroupe(
        m_nom->text(), m_egliseLocale, this, [this, host](const core::Outcome<api::Saved>& saved) {
            setBusy(false);
            if (saved) {
                // The server's own message wins. Without one the snackbar reads "Succès: Groupe
                // créé avec succès."
                const QString message = saved.value().value_or(QStringLiteral("Groupe créé avec succès."));
                core::ui::showIconSnackBar(host, theme::kGreen400, QStringLiteral("check_circle_outline"),
                                           QStringLiteral("Succès: ") + message);
                m_nom->setText(QString());
                core::diag(QStringLiteral("DEBUG - Enregistrement réussi, message: ") + message);
                // An empty std::function throws when called, hence the test. The callback runs
                // before close(), while the dialog is still open.
                if (m_onGroupAdded)
                    m_onGroupAdded();
                close();
                return;
            }
            const core::Problem& problem = saved.problem();
            // Built at the first failure and then shared by later ones; only the call to text()
            // depends on the problem at hand.
            static const core::FailureTexts texts = [] {
                core::FailureTexts group =
                    groupFailureTexts(QStringLiteral("Erreur inconnue de l'API."), groupStatusWithBody(),
                                      QStringLiteral("Erreur de connexion: "));
                group.refusalLeadIn = QStringLiteral("Erreur: ");
                group.write = true;
                return group;
            }();
            const QString text = texts.text(problem);
            const GroupFailureLook look = groupFormFailureLook(problem);
            // Shown from the form itself, unlike the success message, since the dialog stays open
            // after a failure.
            core::ui::showIconSnackBar(this, look.colour, look.icon, text);
            core::ui::OverlayDialog::noteWriteFailure(this, problem);
            core::diag(QStringLiteral("DEBUG - Erreur: ") + text);
        });
}

} // namespace youth
