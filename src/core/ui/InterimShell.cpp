#include "core/ui/InterimShell.h"

#include "core/AppContext.h"
#include "core/session/ChurchName.h"
#include "core/ui/LogoutDialog.h"
#include "core/ui/Theme.h"

#include <QLabel>
#include <QPainter>
#include <QPushButton>
#include <QVBoxLayout>

namespace core::ui {

InterimShell::InterimShell(const QString& spaceTitle, QWidget* parent) : QWidget(parent)
{
    auto* layout = new QVBoxLayout(this);
    layout->setAlignment(Qt::AlignCenter);
    layout->setSpacing(18);

    auto* logo = new QLabel(this);
    // Fitted within 96 by 96 with its proportions kept: a 200 by 100 image would become 96 by 48.
    logo->setPixmap(QPixmap(QStringLiteral(":/assets/logo_ulmaro.png"))
                        .scaled(96, 96, Qt::KeepAspectRatio, Qt::SmoothTransformation));
    logo->setAlignment(Qt::AlignCenter);
    layout->addWidget(logo);

    auto* title = new QLabel(spaceTitle, this);
    title->setObjectName(QStringLiteral("shellTitle"));
    title->setTextFormat(Qt::PlainText);
    title->setAlignment(Qt::AlignCenter);
    title->setFont(theme::font(theme::kMontserrat, 26, QFont::Bold));
    title->setStyleSheet(QStringLiteral("color: white;"));
    layout->addWidget(title);

    // No church and an empty name both end as an empty string here, so both show the fallback
    // text.
    const QString church = SessionChurch::current().sessionText().value_or(QString());
    m_church = new QLabel(church.isEmpty() ? QStringLiteral("Non spécifié") : church, this);
    m_church->setObjectName(QStringLiteral("shellChurch"));
    m_church->setTextFormat(Qt::PlainText);
    m_church->setAlignment(Qt::AlignCenter);
    m_church->setFont(theme::font(theme::kPoppins, 20, QFont::Medium));
    m_church->setStyleSheet(theme::sheet(QStringLiteral("color: rgba($white, 230);")));
    layout->addWidget(m_church);

    auto* note = new QLabel(QStringLiteral("Les pages de cet espace arrivent bientôt."), this);
    note->setTextFormat(Qt::PlainText);
    note->setAlignment(Qt::AlignCenter);
    note->setFont(theme::font(theme::kMontserrat, 15));
    note->setStyleSheet(theme::sheet(QStringLiteral("color: rgba($white, 200);")));
    layout->addWidget(note);

    auto* logout = new QPushButton(QStringLiteral("Déconnexion"), this);
    logout->setObjectName(QStringLiteral("logoutButton"));
    logout->setCursor(Qt::PointingHandCursor);
    logout->setIcon(theme::icon(QStringLiteral("logout"), 20, theme::kBlueDeep));
    logout->setFont(theme::font(theme::kMontserrat, 16, QFont::Bold));
    logout->setStyleSheet(
        theme::sheet(QStringLiteral("QPushButton { background: white; color: $blueDeep; border: none; "
                                    "border-radius: 18px; padding: 12px 28px; }")));
    // The same radius as the sheet's border-radius; change the two together so that the ring
    // follows the button's corners.
    theme::setFocusRingShape(logout, 18);
    layout->addWidget(logout, 0, Qt::AlignCenter);
    connect(logout, &QPushButton::clicked, this, &InterimShell::confirmLogout);
}

// Reads the label back, so without a church it returns the fallback text, not an empty string.
QString InterimShell::churchName() const
{
    return m_church->text();
}

void InterimShell::confirmLogout()
{
    // The ui:: prefix is needed: inside the class, the bare name would find this method instead of
    // the free function.
    ui::confirmLogout(this, [] { exitProcess(0); });
}

void InterimShell::paintEvent(QPaintEvent*)
{
    QPainter painter(this);
    // Runs from the top left to the bottom right corner, measured at each paint so that it follows
    // a resize.
    QLinearGradient gradient(0, 0, width(), height());
    gradient.setColorAt(0, theme::kBlueDeep);
    gradient.setColorAt(1, theme::kBlueDark);
    painter.fillRect(rect(), gradient);
}

} // namespace core::ui
