#pragma once

#include "youth/JeuneForm.h"

namespace core::ui {
class ChoiceField;
class FilledTextField;
} // namespace core::ui

namespace youth {

// The youth entry form ("Enregistrer le Fidèle"): records a youth of the session church through
// YULMARO/Saisie_jeune.php, with an optional photo; closes its dialog with true once saved.
class SaisieFideleFormContent : public JeuneForm {
    Q_OBJECT
public:
    explicit SaisieFideleFormContent(QWidget* parent = nullptr);

protected:
    void submit() override;

private:
    void _enregistrerFidele();

    core::ui::FilledTextField* m_nom = nullptr;
    core::ui::FilledTextField* m_prenom = nullptr;
    core::ui::ChoiceField* m_civilite = nullptr;
    core::ui::FilledTextField* m_profession = nullptr;
    core::ui::FilledTextField* m_telephone = nullptr;
    core::ui::FilledTextField* m_domicile = nullptr;
    core::ui::FilledTextField* m_responsabilite = nullptr;
    core::ui::ChoiceField* m_baptise = nullptr;
};

} // namespace youth
