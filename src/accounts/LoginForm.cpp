/*
 * Lays out the contents of the login card in one column on top of FrostedCard: heading, two
 * fields, forgotten-password link, error text, SweepButton and sign-up row. Nothing is checked
 * here: clicks are passed on through forgotRequested, loginRequested and signupRequested, and the
 * typed values are read back through the two getters. The outcome comes back through showState,
 * which sets the error, the busy ring and the button together.
 */
#include "accounts/LoginForm.h"

#include "core/ui/Controls.h"
#include "core/ui/FilledTextField.h"
#include "core/ui/Theme.h"

#include <QBoxLayout>
#include <QLabel>
#include <QPushButton>

namespace accounts {

namespace {

// The login card is white glass over the blue backdrop: its texts, fills and borders are white at
// a few strengths, which no other page uses.
core::ui::FieldStyle loginFieldStyle()
{
    using core::theme::kMontserrat;
    // Strengths are alpha values out of 255: 179 is about 70 %, 20 about 8 %, 153 is 60 %.
    core::ui::FieldStyle style;
    style.labelFont = core::theme::font(kMontserrat, 16, QFont::Medium);
    style.labelColor = core::theme::whiteAt(179);
    style.textFont = core::theme::font(kMontserrat, 17);
    style.textColor = Qt::white;
    style.fill = core::theme::whiteAt(20);
    style.paddingH = 20;
    style.paddingV = 18;
    style.radius = 15;
    style.enabledBorder = core::theme::whiteAt(77);
    style.focusedBorder = core::theme::whiteAt(153);
    style.focusedBorderWidth = 2;
    style.iconColor = Qt::white;
    return style;
}

} // namespace

// Both pointers go to FrostedCard, which keeps them unowned and uses them at each paint, so they
// must outlive the card's painting. layerWidget has to be an ancestor of the card, because the
// backdrop offset comes from mapTo.
LoginForm::LoginForm(const LoginBackdrop* backdrop, QWidget* layerWidget, QWidget* parent)
    : FrostedCard(backdrop, layerWidget, parent)
{
    namespace theme = core::theme;
    using core::theme::kMontserrat;
    using core::ui::plainLabel;

    auto* column = new QVBoxLayout(this);
    column->setContentsMargins(40, 40, 40, 40);
    // No automatic spacing: each gap is added by hand, so the one below the error can come and go
    // alone.
    column->setSpacing(0);

    auto* heading = plainLabel(QStringLiteral("Connectez-vous"), this);
    heading->setObjectName(QStringLiteral("loginHeading"));
    heading->setAlignment(Qt::AlignCenter);
    heading->setWordWrap(true);
    heading->setFont(core::theme::font(kMontserrat, 30, QFont::Bold));
    heading->setStyleSheet(QStringLiteral("color: white;"));
    column->addWidget(heading);
    column->addSpacing(40);

    m_identifiant = _buildTextField();
    // The builder returns a field without a parent; from here on the card owns it.
    m_identifiant->setParent(this);
    column->addWidget(m_identifiant);
    column->addSpacing(25);

    m_motDePasse = _buildPasswordTextField();
    m_motDePasse->setParent(this);
    column->addWidget(m_motDePasse);
    column->addSpacing(20);

    QFont forgotFont = core::theme::font(kMontserrat, 14, QFont::DemiBold);
    forgotFont.setUnderline(true);
    auto* forgot = core::ui::linkButton(QStringLiteral("Mot de passe oublié ?"), forgotFont,
                                        core::theme::whiteAt(204), this, core::ui::LinkLook::Bare);
    forgot->setObjectName(QStringLiteral("forgotButton"));
    // The alignment keeps the link at its own width; without it the clickable area would stretch
    // across the column.
    column->addWidget(forgot, 0, Qt::AlignRight);
    connect(forgot, &QPushButton::clicked, this, &LoginForm::forgotRequested);
    column->addSpacing(35);

    m_error = plainLabel(QString(), this);
    m_error->setObjectName(QStringLiteral("errorLabel"));
    m_error->setAlignment(Qt::AlignCenter);
    m_error->setWordWrap(true);
    m_error->setFont(core::theme::font(kMontserrat, 14.5, QFont::DemiBold));
    m_error->setStyleSheet(core::ui::textColourStyle(core::theme::kFailure));
    column->addWidget(m_error);
    // A widget rather than addSpacing, since showState hides it with the error. Without an error,
    // only the 35 above separates link and button.
    m_errorGap = new QWidget(this);
    m_errorGap->setFixedHeight(25);
    column->addWidget(m_errorGap);

    // The button has no label until showState gives it one.
    m_loginButton = new SweepButton(this);
    m_loginButton->setObjectName(QStringLiteral("loginButton"));
    column->addWidget(m_loginButton);
    connect(m_loginButton, &QPushButton::clicked, this, &LoginForm::loginRequested);
    column->addSpacing(30);

    auto* signupRow = new QHBoxLayout;
    signupRow->setSpacing(4);
    signupRow->addStretch(1);
    auto* noAccount = plainLabel(QStringLiteral("Pas de compte ?"), this);
    noAccount->setFont(core::theme::font(kMontserrat, 15));
    noAccount->setStyleSheet(core::theme::sheet(QStringLiteral("color: rgba($white, 204);")));
    signupRow->addWidget(noAccount);
    auto* signup =
        core::ui::linkButton(QStringLiteral("S'inscrire"), core::theme::font(kMontserrat, 15.5, QFont::Bold),
                             Qt::white, this, core::ui::LinkLook::Bare);
    signup->setObjectName(QStringLiteral("signupButton"));
    connect(signup, &QPushButton::clicked, this, &LoginForm::signupRequested);
    signupRow->addWidget(signup);
    signupRow->addStretch(1);
    column->addLayout(signupRow);
}

core::ui::FilledTextField* LoginForm::_buildTextField()
{
    auto* field = new core::ui::FilledTextField(QStringLiteral("Votre Identifiant"),
                                                QStringLiteral("person_outline"), loginFieldStyle());
    field->setObjectName(QStringLiteral("identifiantField"));
    return field;
}

core::ui::FilledTextField* LoginForm::_buildPasswordTextField()
{
    auto* field = new core::ui::FilledTextField(QStringLiteral("Votre Mot de passe"),
                                                QStringLiteral("lock_outline"), loginFieldStyle());
    field->setObjectName(QStringLiteral("motDePasseField"));
    field->enablePasswordToggle(core::theme::whiteAt(153));
    return field;
}

QString LoginForm::identifiant() const
{
    return m_identifiant->text();
}

QString LoginForm::motDePasse() const
{
    return m_motDePasse->text();
}

// Nothing is remembered between calls, so all three values must be passed each time. With an empty
// text, busy true and offline false, the error and its gap disappear, the ring replaces the label
// and the button is disabled.
void LoginForm::showState(const QString& errorText, bool busy, bool offline)
{
    m_error->setText(errorText);
    m_error->setVisible(!errorText.isEmpty());
    m_errorGap->setVisible(!errorText.isEmpty());
    m_loginButton->setBusy(busy);
    m_loginButton->setText(offline ? QStringLiteral("Hors ligne") : QStringLiteral("Connexion"));
    // A busy button paints no label, so the accessible name tells what is happening. Otherwise it
    // copies the label, which must therefore be set first.
    m_loginButton->setAccessibleName(busy ? QStringLiteral("Connexion en cours") : m_loginButton->text());
    // A disabled button emits no clicks, so a second press while busy cannot request another
    // login.
    m_loginButton->setEnabled(!busy && !offline);
}

// At 0.5 the brightest point lies at 0.5 * 1.5 = 0.75 of the button's width; at 1 the light has
// left it.
void LoginForm::setHighlightPhase(qreal v)
{
    m_loginButton->setPhase(v);
}

} // namespace accounts
