#pragma once

// The registration dialog's grids as table models: the player list (the players that pass the
// search, sorted by a column) and the team grids of the discipline tabs and waiting lists.

#include <QAbstractTableModel>

#include <vector>

#include "engines/anmeldeaenderungen.h"

class QHeaderView;
class TSpieler;
class TTeam;
class TTextUebersetzer;

// The rows the registration grids share: one object per row, replaced as a whole or repainted.
template <typename T>
class TZeilenModell : public QAbstractTableModel
{
public:
    using QAbstractTableModel::QAbstractTableModel;

    [[nodiscard]] T* Zeile(int aZeile) const
    {
        return aZeile >= 0 && aZeile < rowCount() ? FZeilen[static_cast<std::size_t>(aZeile)] : nullptr;
    }
    // Repaints every row (a row's object changed).
    void Aktualisiere()
    {
        if (!FZeilen.empty())
            emit dataChanged(index(0, 0), index(rowCount() - 1, columnCount() - 1));
    }
    int rowCount(const QModelIndex& aParent = QModelIndex()) const override
    {
        return aParent.isValid() ? 0 : static_cast<int>(FZeilen.size());
    }

protected:
    void SetZeilen(std::vector<T*> aZeilen)
    {
        beginResetModel();
        FZeilen = std::move(aZeilen);
        endResetModel();
    }

    std::vector<T*> FZeilen;
};

class TSpielerAuswahlModell : public TZeilenModell<TSpieler>
{
    Q_OBJECT

public:
    TSpielerAuswahlModell(const TTextUebersetzer& aTexte, const anmeldung::TSpielerFilter& aFilter,
                          QObject* aParent = nullptr);

    void SetSpieler(std::vector<TSpieler*> aSpieler) { SetZeilen(std::move(aSpieler)); }
    [[nodiscard]] const std::vector<TSpieler*>& Spieler() const { return FZeilen; }
    // Sorts by a column's comparer (SortiereSpielerGrid).
    void Sortiere(int aSpalte, bool aAufsteigend);

    int columnCount(const QModelIndex& aParent = QModelIndex()) const override;
    QVariant data(const QModelIndex& aIndex, int aRolle = Qt::DisplayRole) const override;
    QVariant headerData(int aSektion, Qt::Orientation aRichtung, int aRolle = Qt::DisplayRole) const override;

private:
    const TTextUebersetzer& FTexte;
    const anmeldung::TSpielerFilter& FFilter;
};

using TTeamSpalte = anmeldung::TTeamSpalte;

class TTeamGridModell : public TZeilenModell<TTeam>
{
    Q_OBJECT

public:
    // aSlot: the discipline of the tab (-1 for a waiting list).
    TTeamGridModell(const TTextUebersetzer& aTexte, int aSlot, bool aVoranmeldung, bool aMultitable,
                    QObject* aParent = nullptr);

    void SetTeams(std::vector<TTeam*> aTeams) { SetZeilen(std::move(aTeams)); }
    void HaengeAn(TTeam* aTeam);
    // Drops a team's row (the team is being removed); true when it had one.
    bool Entferne(const TTeam* aTeam);
    [[nodiscard]] const std::vector<TTeam*>& Teams() const { return FZeilen; }
    [[nodiscard]] int Slot() const { return FSlot; }
    [[nodiscard]] const std::vector<TTeamSpalte>& Spalten() const { return FSpalten; }

    int columnCount(const QModelIndex& aParent = QModelIndex()) const override;
    QVariant data(const QModelIndex& aIndex, int aRolle = Qt::DisplayRole) const override;
    QVariant headerData(int aSektion, Qt::Orientation aRichtung, int aRolle = Qt::DisplayRole) const override;

private:
    const TTextUebersetzer& FTexte;
    int FSlot;
    std::vector<TTeamSpalte> FSpalten;
};

// The pre-registration list: row number, team, discipline, (table type,) and the action cell,
// which offers the take-over of an available team and reads "entfernen" for any other.
class TVoranmeldungModell : public TZeilenModell<TTeam>
{
    Q_OBJECT

public:
    TVoranmeldungModell(const TTextUebersetzer& aTexte, bool aMultitable, QObject* aParent = nullptr);

    void SetTeams(std::vector<TTeam*> aTeams) { SetZeilen(std::move(aTeams)); }
    [[nodiscard]] const std::vector<TTeam*>& Teams() const { return FZeilen; }
    // Deletes a row from the list (the team stays among the loaded pre-registrations).
    void LoescheZeile(int aZeile);
    [[nodiscard]] int AktionsSpalte() const { return FMultitable ? 4 : 3; }
    [[nodiscard]] bool Verfuegbar(int aZeile) const;

    int columnCount(const QModelIndex& aParent = QModelIndex()) const override;
    QVariant data(const QModelIndex& aIndex, int aRolle = Qt::DisplayRole) const override;
    QVariant headerData(int aSektion, Qt::Orientation aRichtung, int aRolle = Qt::DisplayRole) const override;

private:
    const TTextUebersetzer& FTexte;
    bool FMultitable;
};

// The registration lists' place in the name display settings.
inline constexpr int OrtAnmeldung = 3;
// Whether the registration lists show name part aSpalte (0 first name, 1 player number,
// 2 abbreviated first name, 3 licence); false without data.
[[nodiscard]] bool AnmeldeNamensteil(int aSpalte);
// The name of a team in the registration lists (last name first).
[[nodiscard]] QString AnmeldeTeamname(const TTeam& aTeam);

// "Leonhart", "Ullrich", "Lettner", "Tornado", "Bonzini" for 1..5, "-" otherwise.
[[nodiscard]] QString MultitableTischtyp(int aTischtyp);
// A money value as the grids and the fee edit show it ("12,50").
[[nodiscard]] QString Geldbetrag(double aBetrag);
// Gives a grid's column aBreite pixels, or more where its header text needs them (the texts
// of other languages are longer).
void SetzeSpaltenbreite(QHeaderView& aKopf, int aSpalte, int aBreite);
