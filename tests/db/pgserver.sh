#!/usr/bin/env bash
# A private PostgreSQL 15 server for the database tests, on 127.0.0.1 only.
#
#   pgserver.sh start <env-file> <sql-folder>   creates a cluster in a temporary folder, starts
#                                                it, creates the test role and database, loads
#                                                every *.sql of the folder in name order and
#                                                writes the connection data to <env-file>
#   pgserver.sh stop <env-file>                  stops the server and removes its folder
#
# A new cluster is also kept unstarted as <folder>/vorlage. A test that needs a server of its
# own (one it stops or restarts) sets QUIB_PG_VORLAGE to that folder of the run's server: start
# then copies it instead of running initdb, which takes seconds on a busy machine.
#
# Both are idempotent: start first removes a cluster left by an earlier run, stop does nothing
# when no server runs. PostgreSQL refuses to run as root, so as root the cluster belongs to
# the "postgres" system user and its programs run as that user.
set -euo pipefail

PGBIN="${PGBIN:-/usr/lib/postgresql/15/bin}"
aktion="${1:-}"
envdatei="${2:-}"
if [ -z "$aktion" ] || [ -z "$envdatei" ]; then
    echo "usage: $0 start <env-file> <sql-folder> | stop <env-file>" >&2
    exit 2
fi
statusdatei="${envdatei}.dir"

als_server_nutzer() {
    if [ "$(id -u)" -eq 0 ]; then
        runuser -u postgres -- "$@"
    else
        "$@"
    fi
}

stoppe_alten_server() {
    [ -f "$statusdatei" ] || { rm -f "$envdatei"; return 0; }
    local ordner
    ordner="$(cat "$statusdatei")"
    if [ -n "$ordner" ] && [ -d "$ordner" ]; then
        if [ -f "$ordner/data/postmaster.pid" ]; then
            als_server_nutzer "$PGBIN/pg_ctl" -D "$ordner/data" -m fast -w -t 30 stop >/dev/null 2>&1 ||
                als_server_nutzer "$PGBIN/pg_ctl" -D "$ordner/data" -m immediate -w -t 30 stop >/dev/null 2>&1 || true
        fi
        case "$ordner" in
            "${TMPDIR:-/tmp}"/quib-pg.*) rm -rf "$ordner" ;;
        esac
    fi
    rm -f "$statusdatei" "$envdatei"
}

port_belegt() {
    (exec 3<>"/dev/tcp/127.0.0.1/$1") 2>/dev/null
}

starte() {
    local sqlordner="${1:-}"
    if [ -z "$sqlordner" ] || [ ! -d "$sqlordner" ]; then
        echo "pgserver: SQL folder missing: '$sqlordner'" >&2
        exit 2
    fi
    if [ ! -x "$PGBIN/initdb" ] || [ ! -x "$PGBIN/pg_ctl" ]; then
        echo "pgserver: PostgreSQL 15 not found in $PGBIN (package postgresql-15)" >&2
        exit 1
    fi
    stoppe_alten_server

    local ordner
    ordner="$(mktemp -d "${TMPDIR:-/tmp}/quib-pg.XXXXXXXX")"
    mkdir -p "$(dirname "$envdatei")"
    echo "$ordner" >"$statusdatei"
    chmod 755 "$ordner"
    if [ "$(id -u)" -eq 0 ]; then
        chown postgres: "$ordner"
    fi

    local passwort
    passwort="$(od -An -tx1 -N16 /dev/urandom | tr -d ' \n')"
    # The password reaches initdb through a file only the server user can read.
    als_server_nutzer sh -c "umask 077; cat > '$ordner/pwfile'" <<<"$passwort"

    local vorlage="${QUIB_PG_VORLAGE:-}"
    if [ -n "$vorlage" ] && [ -f "$vorlage/PG_VERSION" ]; then
        # The superuser's password stays the template's; nothing here logs in with it (the
        # set-up below goes through the socket, the tests through their own role).
        als_server_nutzer cp -a "$vorlage" "$ordner/data"
    else
        # --no-sync: a throw-away cluster needs no flush to disk, which costs seconds on a busy machine.
        als_server_nutzer "$PGBIN/initdb" -D "$ordner/data" -U postgres --auth-local=trust --no-sync \
            --auth-host=scram-sha-256 --pwfile="$ordner/pwfile" -E UTF8 --locale=C.UTF-8 \
            >"$ordner/initdb.log" 2>&1 || {
            cat "$ordner/initdb.log" >&2
            exit 1
        }
        als_server_nutzer cp -a "$ordner/data" "$ordner/vorlage"
    fi

    # The program checks the server's certificate and name: the server gets a self-signed
    # certificate for 127.0.0.1 made for this run, which is also the root the tests trust (the
    # key readable by the server user only, as PostgreSQL insists). A server copied from the
    # run's server keeps its certificate, so that one root serves both.
    local laufordner=""
    [ -n "$vorlage" ] && laufordner="$(dirname "$vorlage")"
    if [ -n "$laufordner" ] && [ -f "$laufordner/server.crt" ] && [ -f "$laufordner/server.key" ]; then
        als_server_nutzer sh -c "umask 077; cp '$laufordner/server.key' '$laufordner/server.crt' '$ordner/'"
    else
        als_server_nutzer sh -c "umask 077; openssl req -x509 -newkey rsa:2048 -nodes -days 2 -subj /CN=127.0.0.1 \
            -addext subjectAltName=IP:127.0.0.1 -keyout '$ordner/server.key' -out '$ordner/server.crt'" \
            >"$ordner/openssl.log" 2>&1 || {
            cat "$ordner/openssl.log" >&2
            exit 1
        }
    fi
    als_server_nutzer chmod 644 "$ordner/server.crt"

    local port="" versuch
    for versuch in $(seq 1 20); do
        local kandidat=$((20000 + (RANDOM * 32768 + RANDOM) % 40000))
        port_belegt "$kandidat" && continue
        if als_server_nutzer "$PGBIN/pg_ctl" -D "$ordner/data" -l "$ordner/server.log" -w -t 60 \
            -o "-c listen_addresses=127.0.0.1 -c port=$kandidat -c unix_socket_directories='$ordner' -c fsync=off -c synchronous_commit=off -c full_page_writes=off -c max_connections=200 -c ssl=on -c ssl_cert_file='$ordner/server.crt' -c ssl_key_file='$ordner/server.key'" \
            start >/dev/null 2>&1; then
            port="$kandidat"
            break
        fi
        echo "pgserver: start on port $kandidat failed (try $versuch)" >&2
    done
    if [ -z "$port" ]; then
        echo "pgserver: could not start the server" >&2
        tail -n 30 "$ordner/server.log" >&2 || true
        exit 1
    fi

    local psql=("$PGBIN/psql" -X -q -v ON_ERROR_STOP=1 -h "$ordner" -p "$port")
    als_server_nutzer "${psql[@]}" -U postgres -d postgres \
        -c "CREATE ROLE quib_test LOGIN PASSWORD '$passwort'" \
        -c "CREATE DATABASE quib_test OWNER quib_test ENCODING 'UTF8' TEMPLATE template0" >/dev/null
    local datei
    for datei in "$sqlordner"/*.sql; do
        [ -e "$datei" ] || continue
        # Read by this script and piped in, so the server user needs no access to the sources.
        als_server_nutzer "${psql[@]}" -U quib_test -d quib_test -f - <"$datei" >/dev/null || {
            echo "pgserver: loading $(basename "$datei") failed" >&2
            exit 1
        }
    done

    umask 077
    cat >"$envdatei.tmp" <<EOF
PGHOST=127.0.0.1
PGPORT=$port
PGDATABASE=quib_test
PGUSER=quib_test
PGPASSWORD=$passwort
PGSSLROOTCERT=$ordner/server.crt
EOF
    mv "$envdatei.tmp" "$envdatei"
    echo "pgserver: running on 127.0.0.1:$port ($ordner)"
}

case "$aktion" in
    start) starte "${3:-}" ;;
    stop)
        stoppe_alten_server
        echo "pgserver: stopped"
        ;;
    *)
        echo "usage: $0 start <env-file> <sql-folder> | stop <env-file>" >&2
        exit 2
        ;;
esac
