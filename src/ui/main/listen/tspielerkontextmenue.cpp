/*
 * Turns a right click in a player grid into a request to edit the player in that row. The set-up
 * for the clicked point stores the player in FSelectedSpieler, and triggering the item emits him
 * with SpielerBearbeiten. Both steps first check that this instance owns the data.
 */
#include "ui/main/listen/tspielerkontextmenue.h"

#include <QAction>
#include <QMenu>
#include <QTableView>

#include "model/tdaten.h"
#include "model/tspieler.h"
#include "ui/dialogs/formtexte.h"
#include "ui/main/listen/tspielergridmodell.h"
#include "utility/textkatalog.h"

namespace {

// False as well while there is no data hub.
bool BesitztDieDaten()
{
    const TDaten* daten = Daten();
    return daten && daten->MultiuserServer();
}

} // namespace

TSpielerKontextmenue::TSpielerKontextmenue(QTableView& aGrid, TSpielerGridModell& aModell, QWidget* aParent)
    : QObject(aParent), FGrid(aGrid), FModell(aModell), FMenue(new QMenu(aParent)),
      FBearbeiten(FMenue->addAction(QStringLiteral("Spieler bearbeiten")))
{
    FMenue->setObjectName(QStringLiteral("PopupMenuSpielerliste"));
    FBearbeiten->setObjectName(QStringLiteral("MenuItemSpielerBearbeiten"));
    // Makes the grid emit customContextMenuRequested, which the connection below relies on.
    FGrid.setContextMenuPolicy(Qt::CustomContextMenu);
    connect(&FGrid, &QWidget::customContextMenuRequested, this, [this](const QPoint& aPunkt) {
        // The point is relative to the viewport, not the grid with its header, so it is mapped
        // from there.
        if (PopupMenuSpielerlistePopup(aPunkt))
            FMenue->popup(FGrid.viewport()->mapToGlobal(aPunkt));
    });
    connect(FBearbeiten, &QAction::triggered, this, &TSpielerKontextmenue::MenuItemSpielerBearbeitenClick);
}

bool TSpielerKontextmenue::PopupMenuSpielerlistePopup(const QPoint& aPunkt)
{
    if (!BesitztDieDaten())
        return false;
    const QModelIndex index = FGrid.indexAt(aPunkt);
    TSpieler* spieler = index.isValid() ? FModell.SpielerInZeile(index.row()) : nullptr;
    if (spieler) {
        FGrid.setCurrentIndex(index);
        FGrid.selectRow(index.row());
        FBearbeiten->setText(TTextKatalog::Text(QStringLiteral("Spielerlisten"), QStringLiteral("IDS_25"), FormSprache())
                             + QStringLiteral(" \"") + spieler->Vorname() + QLatin1Char(' ') + spieler->Nachname()
                             + QLatin1Char('"'));
    }
    // Below the last row there is no player: the item is hidden and the stored player becomes
    // nullptr, so none remains from an earlier opening.
    FBearbeiten->setVisible(spieler != nullptr);
    FSelectedSpieler = spieler;
    return true;
}

void TSpielerKontextmenue::MenuItemSpielerBearbeitenClick()
{
    // Checked again, since the click comes later than the set-up.
    if (!BesitztDieDaten())
        return;
    if (TSpieler* spieler = FSelectedSpieler)
        emit SpielerBearbeiten(spieler);
    // Cleared after the signal, so one opening of the menu edits at most once.
    FSelectedSpieler = nullptr;
    FModell.Neuzeichnen();
}

#include "moc_tspielerkontextmenue.cpp"
