-- Functions that exercise the program's call frame: each answers in the way its name says.

-- Answers _flag; logs every argument so that a test can see what arrived.
CREATE FUNCTION rahmen_test_echo(_kennung text, _text text, _zahl bigint, _flag boolean,
                                 _zeit timestamp, _wert double precision) RETURNS boolean
LANGUAGE plpgsql AS $$
BEGIN
    PERFORM protokolliere('rahmen_test_echo', jsonb_build_object(
        'kennung', _kennung, 'text', _text, 'zahl', _zahl, 'flag', _flag,
        'zeit', to_char(_zeit, 'YYYY-MM-DD"T"HH24:MI:SS.MS'), 'wert', _wert,
        'text_ist_null', _text IS NULL));
    RETURN _flag;
END;
$$;

-- Answers the given id, as a function that creates a row answers the new id or -1.
CREATE FUNCTION rahmen_test_id(_kennung text, _id bigint) RETURNS bigint
LANGUAGE plpgsql AS $$
BEGIN
    PERFORM protokolliere('rahmen_test_id', jsonb_build_object('kennung', _kennung, 'id', _id));
    RETURN _id;
END;
$$;

-- Answers NULL where the program expects a value.
CREATE FUNCTION rahmen_test_null(_kennung text) RETURNS bigint
LANGUAGE plpgsql AS $$
BEGIN
    PERFORM protokolliere('rahmen_test_null', jsonb_build_object('kennung', _kennung));
    RETURN NULL;
END;
$$;

-- Raises an error (its log row is rolled back with the statement).
CREATE FUNCTION rahmen_test_fehler(_kennung text) RETURNS boolean
LANGUAGE plpgsql AS $$
BEGIN
    PERFORM protokolliere('rahmen_test_fehler', jsonb_build_object('kennung', _kennung));
    RAISE EXCEPTION 'Testfehler %', _kennung;
END;
$$;

-- Ends its own server process: the client sees the connection dropped by the server.
CREATE FUNCTION rahmen_test_abbruch(_kennung text) RETURNS boolean
LANGUAGE plpgsql AS $$
BEGIN
    PERFORM pg_terminate_backend(pg_backend_pid());
    PERFORM pg_sleep(5);
    RETURN true;
END;
$$;
