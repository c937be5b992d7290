#include "utility/textkatalog.h"

#include <array>

#include <QFile>
#include <QHash>
#include <QJsonDocument>
#include <QJsonObject>
#include <QJsonParseError>

#include "utility/nxlogging.h"

namespace {

constexpr int kSprachen = 4;
using TTexte = std::array<QString, kSprachen>;  // index = language number - 1
using TKontext = QHash<QString, TTexte>;
using TKatalog = QHash<QString, TKontext>;

// Keys of the languages in the file, in language order; Dutch has no texts yet.
constexpr std::array<const char*, kSprachen> kSprachSchluessel = {"de", "en", "fr", "nl"};

TKatalog LadeKatalog()
{
    TKatalog katalog;
    const QString modul = QStringLiteral("TTextKatalog");
    QFile datei(QStringLiteral(":/texts/textkatalog.json"));
    if (!datei.open(QIODevice::ReadOnly)) {
        getDefaultLogger()->error(modul, QStringLiteral("Textkatalog kann nicht geöffnet werden: ") + datei.errorString());
        return katalog;
    }
    QJsonParseError fehler;
    const QJsonDocument dokument = QJsonDocument::fromJson(datei.readAll(), &fehler);
    if (!dokument.isObject()) {
        getDefaultLogger()->error(modul, QStringLiteral("Textkatalog ist fehlerhaft: ") + fehler.errorString());
        return katalog;
    }
    const QJsonObject kontexte = dokument.object();
    katalog.reserve(kontexte.size());
    for (auto k = kontexte.begin(); k != kontexte.end(); ++k) {
        const QJsonObject eintraege = k.value().toObject();
        TKontext& kontext = katalog[k.key()];
        kontext.reserve(eintraege.size());
        for (auto e = eintraege.begin(); e != eintraege.end(); ++e) {
            const QJsonObject sprachen = e.value().toObject();
            TTexte texte;
            for (int i = 0; i < kSprachen; ++i)
                texte[i] = sprachen.value(QLatin1String(kSprachSchluessel[i])).toString();
            kontext.insert(e.key(), std::move(texte));
        }
    }
    return katalog;
}

// Loaded on first use; the initialisation of a function-local static is thread-safe.
const TKatalog& Katalog()
{
    static const TKatalog katalog = LadeKatalog();
    return katalog;
}

const TKontext* FindeKontext(const QString& aKontext)
{
    const TKatalog& katalog = Katalog();
    const auto it = katalog.constFind(aKontext);
    return it == katalog.cend() ? nullptr : &it.value();
}

} // namespace

QString TTextKatalog::Text(const QString& aKontext, const QString& aID, TSprache aSprache)
{
    const TKontext* kontext = FindeKontext(aKontext);
    if (!kontext)
        return {};
    const auto it = kontext->constFind(aID);
    if (it == kontext->cend())
        return {};
    const TTexte& texte = it.value();
    const int index = static_cast<int>(aSprache) - 1;
    if (index >= 0 && index < kSprachen && !texte[index].isEmpty())
        return texte[index];
    return texte[0];
}

int TTextKatalog::Anzahl(const QString& aKontext)
{
    const TKontext* kontext = FindeKontext(aKontext);
    return kontext ? static_cast<int>(kontext->size()) : 0;
}

QStringList TTextKatalog::Identifikatoren(const QString& aKontext)
{
    const TKontext* kontext = FindeKontext(aKontext);
    return kontext ? kontext->keys() : QStringList();
}

QString StandardDialogText(const QString& aCaption, TSprache aSprache)
{
    return TTextKatalog::Text(TTextKatalog::KontextDialoge(), aCaption, aSprache);
}
