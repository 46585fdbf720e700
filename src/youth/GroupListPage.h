#pragma once

#include "core/ui/InterimPage.h"

namespace youth {

class GroupListPage : public core::ui::InterimPage {
    Q_OBJECT
public:
    explicit GroupListPage(const QString& egliseLocale, QWidget* parent = nullptr)
        : core::ui::InterimPage(QStringLiteral("Gestion des Groupes"), parent), m_egliseLocale(egliseLocale)
    {
        setObjectName(QStringLiteral("GroupListPage"));
    }
    QString egliseLocale() const { return m_egliseLocale; }
    void setEgliseLocale(const QString& egliseLocale) { m_egliseLocale = egliseLocale; }

private:
    QString m_egliseLocale;
};

} // namespace youth
