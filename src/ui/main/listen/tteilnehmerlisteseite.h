#pragma once

// The page "Teilnehmerliste": the running tournament's participants, sortable by every column
// but the row number, narrowed by a search text and exported as a CSV file. The registration
// dialog keeps it current through HinzufuegenSpielerZuTeilnehmerliste and
// EntferneSpielerAusTeilnehmerliste.

#include <QWidget>

#include <functional>
#include <memory>

class QTableView;
class TSpieler;
class TSpielerGridModell;
class TSpielerKontextmenue;
namespace Ui {
class TTeilnehmerlisteSeite;
}

class TTeilnehmerlisteSeite : public QWidget
{
    Q_OBJECT
public:
    // Asks for the export file with the proposed name; empty when cancelled.
    using TDateiwahl = std::function<QString(const QString& aVorschlag)>;

    explicit TTeilnehmerlisteSeite(QWidget* aParent = nullptr);
    ~TTeilnehmerlisteSeite() override;

    // Fills the grid with the tournament's whole participant list.
    void Fuelle();
    void HinzufuegenSpielerZuTeilnehmerliste(TSpieler* aSpieler);
    void EntferneSpielerAusTeilnehmerliste(TSpieler* aSpieler);
    void WendeTexteAn();
    void SetDateiwahl(TDateiwahl aDateiwahl) { FDateiwahl = std::move(aDateiwahl); }

    QTableView* Grid() const;
    TSpielerGridModell* Modell() const { return FModell; }
    TSpielerKontextmenue* Kontextmenue() const { return FKontextmenue; }
    int SortSpalte() const { return FTeilnehmerSortCol; }
    bool Aufsteigend() const { return FTeilnehmerAufsteigend; }

signals:    // The export could not be written: the reason, for the main window to show.
    void ExportFehlgeschlagen(const QString& aFehler);

protected:
    void resizeEvent(QResizeEvent* aEvent) override;

private:
    void GridTeilnehmerMouseDown(int aSpalte);
    void EditSuchenChange(const QString& aText);
    void BtnTeilnehmerlisteExportierenClick();

    std::unique_ptr<Ui::TTeilnehmerlisteSeite> FUi;
    TSpielerGridModell* FModell;
    TSpielerKontextmenue* FKontextmenue = nullptr;
    TDateiwahl FDateiwahl;
    int FTeilnehmerSortCol = 0;
    bool FTeilnehmerAufsteigend = false;
};
