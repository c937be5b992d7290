// The pairing search of the Swiss and group rounds: a depth-first search that always pairs the
// first remaining team with the first team after it that it has not met, and gives up on a
// branch as soon as some remaining team has no possible partner left. With the look-ahead,
// each pairing found for a partner of the first team must leave the following rounds pairable.
//
// The search works in place: the remaining teams of a level are a doubly linked list over the
// matrix rows (taken out and put back in reverse order), and each team's count of possible
// partners among them is kept up to date, so one step costs O(teams) and allocates nothing.
// It counts its steps (one per tried partner) and stops at the round's limit, so that the
// result is the same on every machine.

#include "engines/tvorrunde.h"

#include <algorithm>
#include <memory>
#include <utility>

#include "engines/tdisziplin.h"
#include "model/tspiel.h"
#include "utility/nxlogging.h"

namespace {

const QString kModul = QStringLiteral("TVorrunde");

// Index into the search's vectors.
constexpr std::size_t U(int aIndex)
{
    return static_cast<std::size_t>(aIndex);
}

// The state of one level of the search: the teams of one matrix (the teams to pair now, or
// the whole field in a look-ahead round).
struct TSuchebene {
    // Rows of the matrix: row r starts at Werte + r * Breite.
    const int* Werte = nullptr;
    int Breite = 0;
    int Anzahl = 0;
    // Linked list of the remaining teams; index Anzahl is the head.
    std::vector<int> Naechster;
    std::vector<int> Vorheriger;
    // Possible partners of each team among the remaining ones.
    std::vector<int> Partner;
    // The pair found at each depth.
    std::vector<std::pair<int, int>> Paare;
    // Positions in the whole field of the look-ahead (-1: not in it).
    const int* FeldPosition = nullptr;
    // Entries of the field matrix changed by this level's look-ahead and their old values.
    std::vector<std::pair<std::size_t, int>> Geaendert;

    int Wert(int aZeile, int aSpalte) const { return Werte[U(aZeile) * U(Breite) + U(aSpalte)]; }
    bool Offen(int aZeile, int aSpalte) const { return Wert(aZeile, aSpalte) == TMatrix::NichtGespielt; }

    void Vorbereiten(const int* aWerte, int aBreite, int aAnzahl, const int* aFeldPosition)
    {
        Werte = aWerte;
        Breite = aBreite;
        Anzahl = aAnzahl;
        FeldPosition = aFeldPosition;
        const std::size_t n = U(aAnzahl);
        Naechster.resize(n + 1);
        Vorheriger.resize(n + 1);
        Partner.resize(n);
        Paare.resize(n / 2 + 1);
        Geaendert.clear();
        Geaendert.reserve(n + 2);
        for (int i = 0; i <= aAnzahl; ++i) {
            Naechster[U(i)] = i == aAnzahl ? 0 : i + 1;
            Vorheriger[U(i)] = i == 0 ? aAnzahl : i - 1;
        }
        if (aAnzahl == 0)
            Naechster[0] = Vorheriger[0] = 0;
        for (int r = 0; r < aAnzahl; ++r) {
            int anzahl = 0;
            for (int j = 0; j < aAnzahl; ++j) {
                if (j != r && Offen(r, j))
                    ++anzahl;
            }
            Partner[U(r)] = anzahl;
        }
    }

    int Kopf() const { return Anzahl; }
    void Entnehmen(int aTeam)
    {
        Naechster[U(Vorheriger[U(aTeam)])] = Naechster[U(aTeam)];
        Vorheriger[U(Naechster[U(aTeam)])] = Vorheriger[U(aTeam)];
    }
    void Zuruecklegen(int aTeam)
    {
        Naechster[U(Vorheriger[U(aTeam)])] = aTeam;
        Vorheriger[U(Naechster[U(aTeam)])] = aTeam;
    }

    // Takes the pair's partners from the counts of the remaining teams; false when some team is
    // left without a possible partner (the reduced matrix fails CheckMatrix).
    bool PaarAbziehen(int aA, int aB)
    {
        bool alleHabenPartner = true;
        for (int r = Naechster[U(Kopf())]; r != Kopf(); r = Naechster[U(r)]) {
            int& partner = Partner[U(r)];
            partner -= static_cast<int>(Offen(r, aA)) + static_cast<int>(Offen(r, aB));
            if (partner <= 0)
                alleHabenPartner = false;
        }
        return alleHabenPartner;
    }
    void PaarZurueckgeben(int aA, int aB)
    {
        for (int r = Naechster[U(Kopf())]; r != Kopf(); r = Naechster[U(r)])
            Partner[U(r)] += static_cast<int>(Offen(r, aA)) + static_cast<int>(Offen(r, aB));
    }
};

class TPaarungssuche
{
public:
    TPaarungssuche(std::int64_t aMaxSchritte, int aLetzteRunde)
        : FMaxSchritte(aMaxSchritte)
        , FLetzteRunde(aLetzteRunde)
    {
    }

    std::int64_t Schritte() const { return FSchritte; }
    bool Abgebrochen() const { return FAbgebrochen; }

    // The field of the look-ahead: its met matrix (copied once, changed in place while
    // rounds are tried) and its size.
    void SetFeld(const TMatrix& aG)
    {
        FFeld = aG;
        FFeldMinusEins = 0;
        const int n = FFeld.Groesse();
        for (int i = 0; i < n; ++i) {
            const int* zeile = FFeld.Zeile(i);
            FFeldMinusEins += std::count(zeile, zeile + n, TMatrix::NichtGespielt);
        }
        FIdentitaet.resize(U(n));
        for (int i = 0; i < n; ++i)
            FIdentitaet[U(i)] = i;
    }

    TSuchebene& Ebene(std::size_t aNr)
    {
        while (FEbenen.size() <= aNr)
            FEbenen.push_back(std::make_unique<TSuchebene>());
        return *FEbenen[aNr];
    }

    // Depth-first search without look-ahead from depth aTiefe; on success e.Paare[aTiefe..]
    // hold the pairs in the order of their first team.
    bool Dfs(TSuchebene& e, int aTiefe)
    {
        const int erster = e.Naechster[U(e.Kopf())];
        if (erster == e.Kopf())
            return true;
        e.Entnehmen(erster);
        bool gefunden = false;
        for (int i = e.Naechster[U(erster)]; i != e.Kopf(); i = e.Naechster[U(i)]) {
            if (!e.Offen(erster, i))
                continue;
            if (!Schritt())
                break;
            e.Entnehmen(i);
            if (e.PaarAbziehen(erster, i) && Dfs(e, aTiefe + 1)) {
                e.Paare[U(aTiefe)] = {erster, i};
                gefunden = true;
            }
            e.PaarZurueckgeben(erster, i);
            e.Zuruecklegen(i);
            if (gefunden || FAbgebrochen)
                break;
        }
        e.Zuruecklegen(erster);
        return gefunden;
    }

    // The search with look-ahead on level aEbene, for round aRunde: for each partner of the
    // first team the first complete pairing is tried against the following rounds.
    TPaarungsergebnis MitVorausschau(std::size_t aEbene, int aRunde)
    {
        TSuchebene& e = Ebene(aEbene);
        if (e.Anzahl == 0)
            return TPaarungsergebnis::Gefunden;
        const int erster = 0;
        e.Entnehmen(erster);
        TPaarungsergebnis ergebnis = TPaarungsergebnis::KeinePaarung;
        for (int i = e.Naechster[U(erster)]; i != e.Kopf(); i = e.Naechster[U(i)]) {
            if (!e.Offen(erster, i))
                continue;
            if (!Schritt())
                break;
            e.Entnehmen(i);
            const bool komplett = e.PaarAbziehen(erster, i) && Dfs(e, 1);
            e.PaarZurueckgeben(erster, i);
            e.Zuruecklegen(i);
            if (FAbgebrochen)
                break;
            if (!komplett)
                continue;
            e.Paare[0] = {erster, i};
            Eintragen(e, aRunde);
            const TPaarungsergebnis test = Teste(aEbene + 1, aRunde);
            if (test == TPaarungsergebnis::Gefunden) {
                ergebnis = test;
                break;
            }
            Austragen(e);
            if (FAbgebrochen)
                break;
        }
        e.Zuruecklegen(erster);
        if (FAbgebrochen)
            return TPaarungsergebnis::SchrittgrenzeErreicht;
        return ergebnis;
    }

    // Whether the round after aRunde can be paired in the field (with the pairs entered so far).
    TPaarungsergebnis Teste(std::size_t aEbene, int aRunde)
    {
        if (FFeldMinusEins == 0)
            return TPaarungsergebnis::Gefunden;
        if (aRunde + 1 > FLetzteRunde)
            return TPaarungsergebnis::Gefunden;
        TSuchebene& e = Ebene(aEbene);
        e.Vorbereiten(FFeld.Zeile(0), FFeld.Groesse(), FFeld.Groesse(), FIdentitaet.data());
        return MitVorausschau(aEbene, aRunde + 1);
    }

private:
    bool Schritt()
    {
        if (++FSchritte > FMaxSchritte) {
            FAbgebrochen = true;
            return false;
        }
        return true;
    }

    void Setze(std::vector<std::pair<std::size_t, int>>& aGeaendert, int aZeile, int aSpalte, int aWert)
    {
        const int alt = FFeld.Wert(aZeile, aSpalte);
        aGeaendert.emplace_back(U(aZeile) * U(FFeld.Groesse()) + U(aSpalte), alt);
        if (alt == TMatrix::NichtGespielt && aWert != TMatrix::NichtGespielt)
            --FFeldMinusEins;
        FFeld.SetWert(aZeile, aSpalte, aWert);
    }

    // Enters the level's pairs as meetings of aRunde into the field matrix.
    void Eintragen(TSuchebene& e, int aRunde)
    {
        e.Geaendert.clear();
        const int paare = e.Anzahl / 2;
        for (int p = 0; p < paare; ++p) {
            const int x = e.FeldPosition[e.Paare[U(p)].first];
            const int y = e.FeldPosition[e.Paare[U(p)].second];
            // A team that is not part of the field (the bye team of an odd selection in an
            // even field) has no row to record the meeting in.
            if (x < 0 || y < 0)
                continue;
            Setze(e.Geaendert, x, y, aRunde);
            Setze(e.Geaendert, y, x, aRunde);
        }
    }

    // Puts back what Eintragen changed, in reverse order.
    void Austragen(TSuchebene& e)
    {
        const int n = FFeld.Groesse();
        for (auto it = e.Geaendert.rbegin(); it != e.Geaendert.rend(); ++it) {
            const int zeile = static_cast<int>(it->first / U(n));
            const int spalte = static_cast<int>(it->first % U(n));
            if (FFeld.Wert(zeile, spalte) != TMatrix::NichtGespielt && it->second == TMatrix::NichtGespielt)
                ++FFeldMinusEins;
            FFeld.SetWert(zeile, spalte, it->second);
        }
        e.Geaendert.clear();
    }

    std::int64_t FMaxSchritte;
    int FLetzteRunde;
    std::int64_t FSchritte = 0;
    bool FAbgebrochen = false;
    TMatrix FFeld;
    std::int64_t FFeldMinusEins = 0;
    std::vector<int> FIdentitaet;
    std::vector<std::unique_ptr<TSuchebene>> FEbenen;
};

} // namespace

bool TVorrunde::CheckMatrix(const TMatrix& aM)
{
    const int n = aM.Groesse();
    for (int i = 0; i < n; ++i) {
        const int* zeile = aM.Zeile(i);
        if (std::find(zeile, zeile + n, TMatrix::NichtGespielt) == zeile + n)
            return false;
    }
    return true;
}

TPaarungsergebnis TVorrunde::ErstellePaarungen(const TMatrix& aM, const TMatrix& aG, const TTeamArray& aT,
                                               const TTeamArray& aA, bool aCheck, int aRunde,
                                               std::vector<TPaarung>& aListe)
{
    aListe.clear();
    FSuchschritte = 0;
    const int n = aM.Groesse();
    if (U(n) != aT.size() || (aCheck && U(aG.Groesse()) != aA.size())) {
        getDefaultLogger()->error(kModul,
                                  QStringLiteral("ErstellePaarungen: Matrix und Teamliste passen nicht zusammen"));
        return TPaarungsergebnis::KeinePaarung;
    }

    const int letzteRunde =
        FDisziplin ? std::min(static_cast<int>(FDisziplin->Teams().size()), FDisziplin->MaxRunden() + 2) : 0;
    TPaarungssuche suche(FMaxSuchschritte, letzteRunde);

    // Where each team to pair stands in the whole field (first position holding it).
    std::vector<int> feldPosition(U(n), -1);
    if (aCheck) {
        suche.SetFeld(aG);
        for (int i = 0; i < n; ++i) {
            const auto it = std::find(aA.begin(), aA.end(), aT[U(i)]);
            if (it != aA.end())
                feldPosition[U(i)] = static_cast<int>(it - aA.begin());
        }
    }

    TSuchebene& ebene = suche.Ebene(0);
    ebene.Vorbereiten(aM.Zeile(0), n, n, feldPosition.data());
    TPaarungsergebnis ergebnis;
    if (aCheck)
        ergebnis = suche.MitVorausschau(0, aRunde);
    else if (suche.Dfs(ebene, 0))
        ergebnis = TPaarungsergebnis::Gefunden;
    else
        ergebnis = suche.Abgebrochen() ? TPaarungsergebnis::SchrittgrenzeErreicht : TPaarungsergebnis::KeinePaarung;
    FSuchschritte = suche.Schritte();

    if (ergebnis == TPaarungsergebnis::Gefunden) {
        aListe.reserve(U(n / 2));
        for (int p = 0; p < n / 2; ++p) {
            const auto [erster, zweiter] = ebene.Paare[U(p)];
            TPaarung paarung;
            paarung.Team1 = aT[U(erster)];
            paarung.Team2 = aT[U(zweiter)];
            paarung.SortTeam = paarung.Team1;
            paarung.Rundennummer = aRunde;
            aListe.push_back(paarung);
        }
    } else if (ergebnis == TPaarungsergebnis::SchrittgrenzeErreicht) {
        getDefaultLogger()->warn(kModul, QStringLiteral("Paarungssuche für Runde %1 mit %2 Teams nach %3 Schritten "
                                                        "abgebrochen (Grenze erreicht)")
                                             .arg(aRunde)
                                             .arg(n)
                                             .arg(FSuchschritte));
    }
    return ergebnis;
}

TPaarungsergebnis TVorrunde::TestePaarungen(const TMatrix& aG, const TTeamArray& aA, int aRunde)
{
    FSuchschritte = 0;
    if (U(aG.Groesse()) != aA.size()) {
        getDefaultLogger()->error(kModul, QStringLiteral("TestePaarungen: Matrix und Teamliste passen nicht zusammen"));
        return TPaarungsergebnis::KeinePaarung;
    }
    const int letzteRunde =
        FDisziplin ? std::min(static_cast<int>(FDisziplin->Teams().size()), FDisziplin->MaxRunden() + 2) : 0;
    TPaarungssuche suche(FMaxSuchschritte, letzteRunde);
    suche.SetFeld(aG);
    const TPaarungsergebnis ergebnis = suche.Teste(0, aRunde);
    FSuchschritte = suche.Schritte();
    if (ergebnis == TPaarungsergebnis::SchrittgrenzeErreicht) {
        getDefaultLogger()->warn(kModul, QStringLiteral("Vorausschau der Paarungen nach Runde %1 nach %2 Schritten "
                                                        "abgebrochen (Grenze erreicht)")
                                             .arg(aRunde)
                                             .arg(FSuchschritte));
    }
    return ergebnis;
}
