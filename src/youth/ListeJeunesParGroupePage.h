#pragma once

#include "core/ui/InterimPage.h"

namespace youth {

class ListeJeunesParGroupePage : public core::ui::InterimPage {
    Q_OBJECT
public:
    explicit ListeJeunesParGroupePage(const QString& egliseLocale, QWidget* parent = nullptr)
        : core::ui::InterimPage(QStringLiteral("Jeunes par Groupe"), parent), m_egliseLocale(egliseLocale)
    {
        setObjectName(QStringLiteral("ListeJeunesParGroupePage"));
    }
    QString egliseLocale() const { return m_egliseLocale; }
    void setEgliseLocale(const QString& egliseLocale) { m_egliseLocale = egliseLocale; }

private:
    QString m_egliseLocale;
};

} // namespace youth
