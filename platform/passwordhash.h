#pragma once

#include <QString>

// Passwords kept as salted, slow hashes (Argon2id through libsodium), in libsodium's tagged form
// "$argon2id$v=19$m=65536,t=2,p=1$<salt>$<hash>": the cost travels with the hash, so it can grow later
// while older hashes still verify. The salt comes from the system's secure source, not from the
// program's random service: that one is seeded from the clock (and scripted in tests), so its salts
// could repeat.
namespace qor::password {

// The tagged hash of a password (its UTF-8 bytes) at the current cost. Throws qor::Error when the
// hash cannot be made (no memory for it).
QString hash(const QString &password);
// True when Stored is tagged as a hash of the kind this program makes (whether sound or not).
bool isHash(const QString &stored);
// True when Password is the one hashed in Stored; compared in constant time. False for anything
// that is not a sound tagged hash, one of an implausible cost included.
bool verify(const QString &stored, const QString &password);
// True when Stored was made at another cost than the current one (or is no hash): it is made again
// at the next chance.
bool needsRehash(const QString &stored);

// Constant-time comparison of two texts of any length (a plain password stored by older versions).
bool sameSecret(const QString &a, const QString &b);

// The cost of new hashes: libsodium's interactive limits unless a test lowers them (verifying always
// takes the cost stored in the hash).
struct Cost
{
    unsigned long long operations;
    size_t memoryBytes;
};
Cost defaultCost();
void setCost(const Cost &cost);

} // namespace qor::password
