// PBKDF2-HMAC-SHA256 for pages without Web Crypto (a school's plain-http address is no secure
// context, and there crypto.subtle is missing). Bundled at build time from @noble/hashes into a
// plain script: window.ShardMinePbkdf2(passwordBytes, saltBytes, iterations, keyLength)
// gives the key's bytes, the same as crypto.subtle.deriveBits would.
import { pbkdf2 } from '@noble/hashes/pbkdf2';
import { sha256 } from '@noble/hashes/sha2';

window.ShardMinePbkdf2 = function (password, salt, iterations, keyLength) {
    return pbkdf2(sha256, password, salt, { c: iterations, dkLen: keyLength });
};
