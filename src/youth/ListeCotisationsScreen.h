#pragma once

#include "core/ui/InterimPage.h"

namespace youth {

// The youth dues of a church; the page arrives with the dues and activities.
class ListeCotisationsScreen : public core::ui::InterimPage {
    Q_OBJECT
public:
    explicit ListeCotisationsScreen(const QString& egliseLocale, QWidget* parent = nullptr)
        : core::ui::InterimPage(QStringLiteral("Gestion des Cotisations"), parent),
          m_egliseLocale(egliseLocale)
    {
        setObjectName(QStringLiteral("ListeCotisationsScreen"));
    }
    QString egliseLocale() const { return m_egliseLocale; }
    void setEgliseLocale(const QString& egliseLocale) { m_egliseLocale = egliseLocale; }

private:
    QString m_egliseLocale;
};

} // namespace youth
