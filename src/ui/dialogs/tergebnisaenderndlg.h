#pragma once

// The winner of a finished match changed without exact sets: the discipline, the round and
// the current winner, and one clickable word per choice (team 1, draw, team 2). A click closes
// the dialog; closing it otherwise cancels. The caller applies the choice.

#include <QDialog>

#include <memory>

#include "model/ports/iergebnisport.h"
#include "utility/ttextuebersetzer.h"

class QLabel;
class TSpiel;

namespace Ui {
class TErgebnisAendernDlg;
}

inline const QString ErgebnisAendernKontext = QStringLiteral("ErgebnisAendernDlg");

class TErgebnisAendernDlg : public QDialog
{
    Q_OBJECT

public:
    explicit TErgebnisAendernDlg(QWidget* aParent = nullptr);
    ~TErgebnisAendernDlg() override;

    void Init(const TSpiel& aSpiel);

    // The choice; Geaendert only when a winner other than the match's was clicked.
    [[nodiscard]] const TGewinnerAuswahl& Auswahl() const { return FAuswahl; }
    [[nodiscard]] bool Geaendert() const { return FAuswahl.Geaendert; }

    void SetSprache(TSprache aSprache);

    std::unique_ptr<Ui::TErgebnisAendernDlg> ui;

protected:
    bool eventFilter(QObject* aObjekt, QEvent* aEvent) override;

private:
    // The user chose aGewinner (0 draw, 1 or 2).
    void Waehlen(int aGewinner);
    void TexteAnwenden();
    [[nodiscard]] QString Text(const QString& aID) const;

    TTextUebersetzer FUebersetzer;
    const TSpiel* FSpiel = nullptr;
    TGewinnerAuswahl FAuswahl;
};
