#pragma once

// Decryption of the central database's access data: the file as a whole and each encrypted
// value inside it. Twofish-256 in the CBCx mode with a closing MAC, key from the KDFx key
// derivation over SHA-512. Everything stays in memory; nothing decrypted touches the disk.

#include <QByteArray>
#include <QString>

#include <tl/expected.hpp>

// Initialises the cryptography library once per process (thread-safe); false when the library
// found at run time is older than the one the program was built with.
[[nodiscard]] bool InitialisiereKryptobibliothek();

enum class TKdfHash {
    SHA1,
    SHA512,
};

// KDFx(H, D, S, M, X): for i = 0 .. M-1, h = H(BE32(i) | out[0..i) | BE32(X) | BE32(|S|) | S | BE32(|D|) | D)
// and out[i] is the XOR of all bytes of h.
[[nodiscard]] QByteArray KDFx(TKdfHash aHash, const QByteArray& aDaten, const QByteArray& aSeed, int aGroesse,
                              quint32 aIndex);

// Decrypts the content of an access-data file with the pass phrase in its Windows-1252 form.
// The file names its cipher mode; only CBCx (1) is supported, any other mode is an error. The
// key derivation always uses SHA-512, so a file made with another hash fails at the MAC.
[[nodiscard]] tl::expected<QByteArray, QString> EntschluesseleDatei(const QByteArray& aDateiInhalt,
                                                                    const QByteArray& aPasswort);

// Decrypts one encrypted value (Base64 of seed[16] | cipher text | MAC[16]); the key comes from
// the pass phrase's UTF-16LE bytes. The plain value is the cipher text read as UTF-16LE.
[[nodiscard]] tl::expected<QString, QString> EntschluesseleText(const QString& aText, const QString& aPasswort);

// The UTF-16LE bytes of a text.
[[nodiscard]] QByteArray Utf16LE(const QString& aText);

// Overwrites a buffer that held a secret before it is released.
void LoescheGeheimnis(QByteArray& aDaten);
