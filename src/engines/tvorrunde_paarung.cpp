// The pairing search of the Swiss and group rounds: a depth-first search that always pairs the
// first remaining team with the first team after it that it has not met, and gives up on a
// branch as soon as some remaining team has no possible partner left. With the look-ahead,
// each pairing found for a partner of the first team must leave the following rounds pairable.
//
// The search works in place: the remaining teams of a level are a doubly linked list over the
// matrix rows (taken out and put back in reverse order), and each team's count of the teams it
// has met among them is kept up to date from the sparse met matrix, so one step costs the
// meetings of the pair (plus a look at the remaining teams once they are so few that one of
// them could run out of partners) and allocates nothing.
// It counts its steps (one per tried partner) and stops at the round's limit, so that the
// result is the same on every machine.

#include "engines/tvorrunde.h"

#include <algorithm>
#include <memory>
#include <unordered_map>
#include <utility>

#include "engines/tdisziplin.h"
#include "model/tspiel.h"
#include "utility/nxlogging.h"

namespace {

const QString kModulTvorrundePaarung = QStringLiteral("TVorrunde");

// Index into the search's vectors.
constexpr std::size_t UTvorrundePaarung(int aIndex)
{
    return static_cast<std::size_t>(aIndex);
}

// The state of one level of the search: the teams of one matrix (the teams to pair now, or
// the whole field in a look-ahead round).
struct TSuchebene {
    const TMatrix* Matrix = nullptr;
    int Anzahl = 0;
    // Linked list of the remaining teams; index Anzahl is the head.
    std::vector<int> Naechster;
    std::vector<int> Vorheriger;
    // Whether a team is still in the list, and how many are.
    std::vector<char> Drin;
    int Rest = 0;
    // Teams each team has met among the remaining ones (its possible partners are the other
    // remaining teams); a team can only run out of partners once the remaining teams are no
    // more than the most meetings of any team (MaxGetroffen).
    std::vector<int> Getroffen;
    int MaxGetroffen = 0;
    // The pair found at each depth.
    std::vector<std::pair<int, int>> Paare;
    // Positions in the whole field of the look-ahead (-1: not in it).
    const int* FeldPosition = nullptr;
    // Entries of the field matrix changed by this level's look-ahead and their old values.
    struct TAenderung {
        int Zeile;
        int Spalte;
        int Alt;
    };
    std::vector<TAenderung> Geaendert;

    bool Offen(int aZeile, int aSpalte) const { return Matrix->Wert(aZeile, aSpalte) == TMatrix::NichtGespielt; }

    void Vorbereiten(const TMatrix& aMatrix, const int* aFeldPosition)
    {
        Matrix = &aMatrix;
        Anzahl = aMatrix.Groesse();
        FeldPosition = aFeldPosition;
        const std::size_t n = UTvorrundePaarung(Anzahl);
        Naechster.resize(n + 1);
        Vorheriger.resize(n + 1);
        Drin.assign(n, 1);
        Rest = Anzahl;
        Getroffen.resize(n);
        Paare.resize(n / 2 + 1);
        Geaendert.clear();
        Geaendert.reserve(n + 2);
        for (int i = 0; i <= Anzahl; ++i) {
            Naechster[UTvorrundePaarung(i)] = i == Anzahl ? 0 : i + 1;
            Vorheriger[UTvorrundePaarung(i)] = i == 0 ? Anzahl : i - 1;
        }
        if (Anzahl == 0)
            Naechster[0] = Vorheriger[0] = 0;
        MaxGetroffen = 0;
        for (int r = 0; r < Anzahl; ++r) {
            Getroffen[UTvorrundePaarung(r)] = aMatrix.AnzahlGetroffen(r);
            MaxGetroffen = std::max(MaxGetroffen, Getroffen[UTvorrundePaarung(r)]);
        }
    }

    int Kopf() const { return Anzahl; }
    void Entnehmen(int aTeam)
    {
        Naechster[UTvorrundePaarung(Vorheriger[UTvorrundePaarung(aTeam)])] = Naechster[UTvorrundePaarung(aTeam)];
        Vorheriger[UTvorrundePaarung(Naechster[UTvorrundePaarung(aTeam)])] = Vorheriger[UTvorrundePaarung(aTeam)];
        Drin[UTvorrundePaarung(aTeam)] = 0;
        --Rest;
    }
    void Zuruecklegen(int aTeam)
    {
        Naechster[UTvorrundePaarung(Vorheriger[UTvorrundePaarung(aTeam)])] = aTeam;
        Vorheriger[UTvorrundePaarung(Naechster[UTvorrundePaarung(aTeam)])] = aTeam;
        Drin[UTvorrundePaarung(aTeam)] = 1;
        ++Rest;
    }

    // Takes the pair (already out of the list) from the meetings of the remaining teams; false
    // when some team is left without a possible partner (the reduced matrix fails CheckMatrix).
    bool PaarAbziehen(int aA, int aB)
    {
        Anpassen(aA, -1);
        Anpassen(aB, -1);
        // A remaining team has Rest - 1 - Getroffen possible partners.
        if (Rest - 1 > MaxGetroffen)
            return true;
        for (int r = Naechster[UTvorrundePaarung(Kopf())]; r != Kopf(); r = Naechster[UTvorrundePaarung(r)]) {
            if (Getroffen[UTvorrundePaarung(r)] >= Rest - 1)
                return false;
        }
        return true;
    }
    void PaarZurueckgeben(int aA, int aB)
    {
        Anpassen(aA, 1);
        Anpassen(aB, 1);
    }

private:
    void Anpassen(int aTeam, int aDelta)
    {
        for (const int r : Matrix->Getroffen(aTeam)) {
            if (Drin[UTvorrundePaarung(r)])
                Getroffen[UTvorrundePaarung(r)] += aDelta;
        }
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
        const int n = FFeld.Groesse();
        FIdentitaet.resize(UTvorrundePaarung(n));
        for (int i = 0; i < n; ++i)
            FIdentitaet[UTvorrundePaarung(i)] = i;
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
        const int erster = e.Naechster[UTvorrundePaarung(e.Kopf())];
        if (erster == e.Kopf())
            return true;
        e.Entnehmen(erster);
        bool gefunden = false;
        for (int i = e.Naechster[UTvorrundePaarung(erster)]; i != e.Kopf(); i = e.Naechster[UTvorrundePaarung(i)]) {
            if (!e.Offen(erster, i))
                continue;
            if (!Schritt())
                break;
            e.Entnehmen(i);
            if (e.PaarAbziehen(erster, i) && Dfs(e, aTiefe + 1)) {
                e.Paare[UTvorrundePaarung(aTiefe)] = {erster, i};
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
        for (int i = e.Naechster[UTvorrundePaarung(erster)]; i != e.Kopf(); i = e.Naechster[UTvorrundePaarung(i)]) {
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
        if (FFeld.AnzahlOffen() == 0)
            return TPaarungsergebnis::Gefunden;
        if (aRunde + 1 > FLetzteRunde)
            return TPaarungsergebnis::Gefunden;
        TSuchebene& e = Ebene(aEbene);
        e.Vorbereiten(FFeld, FIdentitaet.data());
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

    void Setze(std::vector<TSuchebene::TAenderung>& aGeaendert, int aZeile, int aSpalte, int aWert)
    {
        aGeaendert.push_back({aZeile, aSpalte, FFeld.Wert(aZeile, aSpalte)});
        FFeld.SetWert(aZeile, aSpalte, aWert);
    }

    // Enters the level's pairs as meetings of aRunde into the field matrix.
    void Eintragen(TSuchebene& e, int aRunde)
    {
        e.Geaendert.clear();
        const int paare = e.Anzahl / 2;
        for (int p = 0; p < paare; ++p) {
            const int x = e.FeldPosition[e.Paare[UTvorrundePaarung(p)].first];
            const int y = e.FeldPosition[e.Paare[UTvorrundePaarung(p)].second];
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
        for (auto it = e.Geaendert.rbegin(); it != e.Geaendert.rend(); ++it)
            FFeld.SetWert(it->Zeile, it->Spalte, it->Alt);
        e.Geaendert.clear();
    }

    std::int64_t FMaxSchritte;
    int FLetzteRunde;
    std::int64_t FSchritte = 0;
    bool FAbgebrochen = false;
    TMatrix FFeld;
    std::vector<int> FIdentitaet;
    std::vector<std::unique_ptr<TSuchebene>> FEbenen;
};

} // namespace

bool TVorrunde::CheckMatrix(const TMatrix& aM)
{
    const int n = aM.Groesse();
    for (int i = 0; i < n; ++i) {
        if (!aM.ZeileHatOffene(i))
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
    if (UTvorrundePaarung(n) != aT.size() || (aCheck && UTvorrundePaarung(aG.Groesse()) != aA.size())) {
        getDefaultLogger()->error(kModulTvorrundePaarung,
                                  QStringLiteral("ErstellePaarungen: Matrix und Teamliste passen nicht zusammen"));
        return TPaarungsergebnis::KeinePaarung;
    }

    const int letzteRunde =
        FDisziplin ? std::min(static_cast<int>(FDisziplin->Teams().size()), FDisziplin->MaxRunden() + 2) : 0;
    TPaarungssuche suche(FMaxSuchschritte, letzteRunde);

    // Where each team to pair stands in the whole field (first position holding it).
    std::vector<int> feldPosition(UTvorrundePaarung(n), -1);
    if (aCheck) {
        suche.SetFeld(aG);
        std::unordered_map<const TTeam*, int> imFeld;
        imFeld.reserve(aA.size());
        for (std::size_t i = 0; i < aA.size(); ++i)
            imFeld.emplace(aA[i], static_cast<int>(i));
        for (int i = 0; i < n; ++i) {
            const auto it = imFeld.find(aT[UTvorrundePaarung(i)]);
            if (it != imFeld.end())
                feldPosition[UTvorrundePaarung(i)] = it->second;
        }
    }

    TSuchebene& ebene = suche.Ebene(0);
    ebene.Vorbereiten(aM, feldPosition.data());
    TPaarungsergebnis ergebnis;
    if (aCheck)
        ergebnis = suche.MitVorausschau(0, aRunde);
    else if (suche.Dfs(ebene, 0))
        ergebnis = TPaarungsergebnis::Gefunden;
    else
        ergebnis = suche.Abgebrochen() ? TPaarungsergebnis::SchrittgrenzeErreicht : TPaarungsergebnis::KeinePaarung;
    FSuchschritte = suche.Schritte();

    if (ergebnis == TPaarungsergebnis::Gefunden) {
        aListe.reserve(UTvorrundePaarung(n / 2));
        for (int p = 0; p < n / 2; ++p) {
            const auto [erster, zweiter] = ebene.Paare[UTvorrundePaarung(p)];
            TPaarung paarung;
            paarung.Team1 = aT[UTvorrundePaarung(erster)];
            paarung.Team2 = aT[UTvorrundePaarung(zweiter)];
            paarung.SortTeam = paarung.Team1;
            paarung.Rundennummer = aRunde;
            aListe.push_back(paarung);
        }
    } else if (ergebnis == TPaarungsergebnis::SchrittgrenzeErreicht) {
        getDefaultLogger()->warn(kModulTvorrundePaarung, QStringLiteral("Paarungssuche für Runde %1 mit %2 Teams nach %3 Schritten "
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
    if (UTvorrundePaarung(aG.Groesse()) != aA.size()) {
        getDefaultLogger()->error(kModulTvorrundePaarung, QStringLiteral("TestePaarungen: Matrix und Teamliste passen nicht zusammen"));
        return TPaarungsergebnis::KeinePaarung;
    }
    const int letzteRunde =
        FDisziplin ? std::min(static_cast<int>(FDisziplin->Teams().size()), FDisziplin->MaxRunden() + 2) : 0;
    TPaarungssuche suche(FMaxSuchschritte, letzteRunde);
    suche.SetFeld(aG);
    const TPaarungsergebnis ergebnis = suche.Teste(0, aRunde);
    FSuchschritte = suche.Schritte();
    if (ergebnis == TPaarungsergebnis::SchrittgrenzeErreicht) {
        getDefaultLogger()->warn(kModulTvorrundePaarung, QStringLiteral("Vorausschau der Paarungen nach Runde %1 nach %2 Schritten "
                                                        "abgebrochen (Grenze erreicht)")
                                             .arg(aRunde)
                                             .arg(FSuchschritte));
    }
    return ergebnis;
}
