#!/usr/bin/env bash
# Makes the test certificate authorities and server certificates kept beside this script.
# They are for the local test servers only; run again to replace them.
set -euo pipefail
cd "$(dirname "$0")"
days=36500
tmp=$(mktemp -d)
trap 'rm -rf "$tmp"' EXIT
cat > "$tmp/server.ext" <<'EXT'
basicConstraints=CA:FALSE
keyUsage=digitalSignature,keyEncipherment
extendedKeyUsage=serverAuth
subjectAltName=IP:127.0.0.1,DNS:localhost
EXT
make_pair() { # prefix, authority name
  openssl req -x509 -newkey rsa:2048 -nodes -days "$days" -subj "/CN=$2" \
    -addext basicConstraints=critical,CA:TRUE -addext keyUsage=critical,keyCertSign,cRLSign \
    -keyout "$tmp/$1-ca.key" -out "$1-ca.pem" 2>/dev/null
  openssl req -newkey rsa:2048 -nodes -subj "/CN=127.0.0.1" -keyout "$1-server.key" -out "$tmp/$1.csr" 2>/dev/null
  openssl x509 -req -in "$tmp/$1.csr" -CA "$1-ca.pem" -CAkey "$tmp/$1-ca.key" -CAcreateserial -CAserial "$tmp/$1.srl" \
    -days "$days" -extfile "$tmp/server.ext" -out "$1-server.pem" 2>/dev/null
}
# A server certificate that signs itself, trusted by no authority.
make_self_signed() { # prefix
  openssl req -x509 -newkey rsa:2048 -nodes -days "$days" -subj "/CN=127.0.0.1" \
    -addext subjectAltName=IP:127.0.0.1,DNS:localhost -keyout "$1-server.key" -out "$1-server.pem" 2>/dev/null
}
make_pair test "Ferrovane Test Authority"
make_pair other "Ferrovane Untrusted Authority"
make_self_signed self
