#pragma once

#include "PendingPage.h"

namespace accounts {

// Password recovery; its two steps arrive with the accounts pages.
class ForgotPasswordPage : public PendingPage {
    Q_OBJECT
public:
    explicit ForgotPasswordPage(QWidget* parent = nullptr)
        : PendingPage(QStringLiteral("Mot de passe oublié"), parent)
    {
        setObjectName(QStringLiteral("ForgotPasswordPage"));
    }
};

} // namespace accounts
