#pragma once

#include "core/ui/InterimPage.h"

namespace youth {

// The youth general balance of a church, shown in a dialog; it arrives with the dues and activities.
class BilanGeneralScreen : public core::ui::InterimPage {
    Q_OBJECT
public:
    explicit BilanGeneralScreen(const QString& egliseLocale, QWidget* parent = nullptr)
        : core::ui::InterimPage(QStringLiteral("Bilan Général"), parent), m_egliseLocale(egliseLocale)
    {
        setObjectName(QStringLiteral("BilanGeneralScreen"));
    }
    QString egliseLocale() const { return m_egliseLocale; }
    void setEgliseLocale(const QString& egliseLocale) { m_egliseLocale = egliseLocale; }

private:
    QString m_egliseLocale;
};

} // namespace youth
