#!/usr/bin/python3
"""squid's NTLM helper for the proxy tests: checks the whole handshake, password included.

squid hands the client's messages over stdin, one per line, and reads one answer per line:
  "YR <negotiate>"      -> "TT <challenge>"    a fresh challenge with the target information
                                               that NTLMv2 needs
  "KK <authenticate>"   -> "AF <user>"          when the NTLMv2 response proves the password
                           "NA <why>"           otherwise
Every user is taken to have the password given on the command line (default "secret"), so a
client passes only when it really holds that password: a handshake that is merely well formed
is refused. Malformed messages are answered "BH", which makes squid refuse the request.
"""
import base64
import hmac
import os
import struct
import sys
import time

NTLMSSP = b"NTLMSSP\0"
UNICODE, OEM, REQUEST_TARGET, NTLM = 0x1, 0x2, 0x4, 0x200
ALWAYS_SIGN, TARGET_TYPE_DOMAIN, EXTENDED_SECURITY = 0x8000, 0x10000, 0x80000
TARGET_INFO, VERSION, KEY_128, KEY_EXCHANGE, KEY_56 = 0x800000, 0x2000000, 0x20000000, 0x40000000, 0x80000000
DOMAIN = "KINSTTEST"


def md4(data):
    """RFC 1320; the hash behind the NT password hash, which Python's OpenSSL no longer offers."""
    def rotl(x, n):
        return ((x << n) | (x >> (32 - n))) & 0xFFFFFFFF

    message = data + b"\x80" + b"\0" * ((55 - len(data)) % 64) + struct.pack("<Q", len(data) * 8)
    a, b, c, d = 0x67452301, 0xEFCDAB89, 0x98BADCFE, 0x10325476
    for chunk in range(0, len(message), 64):
        x = struct.unpack("<16I", message[chunk:chunk + 64])
        aa, bb, cc, dd = a, b, c, d
        for i in range(16):
            k, s = i, (3, 7, 11, 19)[i % 4]
            f = (b & c) | (~b & d)
            a, b, c, d = d, rotl((a + f + x[k]) & 0xFFFFFFFF, s), b, c
        for i in range(16):
            k, s = (i % 4) * 4 + i // 4, (3, 5, 9, 13)[i % 4]
            g = (b & c) | (b & d) | (c & d)
            a, b, c, d = d, rotl((a + g + x[k] + 0x5A827999) & 0xFFFFFFFF, s), b, c
        for i in range(16):
            k, s = (0, 8, 4, 12, 2, 10, 6, 14, 1, 9, 5, 13, 3, 11, 7, 15)[i], (3, 9, 11, 15)[i % 4]
            h = b ^ c ^ d
            a, b, c, d = d, rotl((a + h + x[k] + 0x6ED9EBA1) & 0xFFFFFFFF, s), b, c
        a, b, c, d = (a + aa) & 0xFFFFFFFF, (b + bb) & 0xFFFFFFFF, (c + cc) & 0xFFFFFFFF, (d + dd) & 0xFFFFFFFF
    return struct.pack("<4I", a, b, c, d)


def field(message, offset):
    """A (length, max length, offset) reference inside a message, bounds checked."""
    if offset + 8 > len(message):
        raise ValueError("message too short")
    length, _, start = struct.unpack_from("<HHI", message, offset)
    if start + length > len(message):
        raise ValueError("field outside the message")
    return message[start:start + length]


def challenge_message(client_flags, server_challenge):
    flags = (NTLM | ALWAYS_SIGN | TARGET_TYPE_DOMAIN | EXTENDED_SECURITY | TARGET_INFO | KEY_128 | KEY_56
             | REQUEST_TARGET)
    flags |= UNICODE if client_flags & UNICODE else OEM
    target = DOMAIN.encode("utf-16le")
    filetime = int((time.time() + 11644473600) * 10000000)
    info = b"".join(struct.pack("<HH", kind, len(value)) + value for kind, value in (
        (2, target), (1, "PROXY".encode("utf-16le")), (4, b"k\0i\0n\0s\0t\0"), (3, b"p\0r\0o\0x\0y\0"),
        (7, struct.pack("<Q", filetime)), (0, b"")))
    header = 48
    return (NTLMSSP + struct.pack("<I", 2) + struct.pack("<HHI", len(target), len(target), header)
            + struct.pack("<I", flags) + server_challenge + b"\0" * 8
            + struct.pack("<HHI", len(info), len(info), header + len(target)) + target + info)


def check_authenticate(message, server_challenge, password):
    """The user's name when the NTLMv2 response proves the password, else raises ValueError."""
    if not message.startswith(NTLMSSP) or struct.unpack_from("<I", message, 8)[0] != 3:
        raise ValueError("not an authenticate message")
    flags = struct.unpack_from("<I", message, 60)[0]
    text = "utf-16le" if flags & UNICODE else "latin-1"
    nt_response = field(message, 20)
    domain = field(message, 28).decode(text)
    user = field(message, 36).decode(text)
    if len(nt_response) <= 24:
        raise ValueError("NTLMv1 response from %s\\%s" % (domain, user))
    nt_hash = md4(password.encode("utf-16le"))
    key = hmac.new(nt_hash, (user.upper() + domain).encode("utf-16le"), "md5").digest()
    proof = hmac.new(key, server_challenge + nt_response[16:], "md5").digest()
    if not hmac.compare_digest(proof, nt_response[:16]):
        raise ValueError("wrong password for %s\\%s" % (domain, user))
    return user


def main():
    password = sys.argv[1] if len(sys.argv) > 1 else "secret"
    server_challenge = None
    for line in sys.stdin:
        words = line.split()
        answer = "BH unknown request"
        try:
            if len(words) == 2 and words[0] == "YR":
                negotiate = base64.b64decode(words[1], validate=True)
                if not negotiate.startswith(NTLMSSP) or len(negotiate) < 16:
                    raise ValueError("not a negotiate message")
                server_challenge = os.urandom(8)
                flags = struct.unpack_from("<I", negotiate, 12)[0]
                answer = "TT " + base64.b64encode(challenge_message(flags, server_challenge)).decode()
            elif len(words) == 2 and words[0] == "KK":
                if server_challenge is None:
                    raise ValueError("no challenge was sent")
                try:
                    user = check_authenticate(base64.b64decode(words[1], validate=True), server_challenge, password)
                    answer = "AF " + user
                except ValueError as refusal:
                    answer = "NA " + str(refusal)
                server_challenge = None
        except (ValueError, struct.error) as error:
            answer = "BH " + str(error)
        sys.stdout.write(answer + "\n")
        sys.stdout.flush()


if __name__ == "__main__":
    main()
