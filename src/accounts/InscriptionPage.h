#pragma once

#include "PendingPage.h"

namespace accounts {

// The sign-up; its two steps arrive with the accounts pages.
class InscriptionPage : public PendingPage {
    Q_OBJECT
public:
    explicit InscriptionPage(QWidget* parent = nullptr) : PendingPage(QStringLiteral("Inscription"), parent)
    {
        setObjectName(QStringLiteral("InscriptionPage"));
    }
};

} // namespace accounts
