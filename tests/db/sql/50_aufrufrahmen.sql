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

-- Answers how each argument arrived, in a form that tells every difference apart (the text form
-- of each value, the floating-point number by its bits, NULL as NULL), and hands some of them
-- back as columns of their own type. _text 'Fehler' raises an error, 'Schlafen' waits 2 s.
CREATE FUNCTION rahmen_test_werte(_kennung text, _zahl bigint, _klein integer, _flag boolean, _text text,
                                  _wert double precision, _zeit timestamp, _zeit_tz timestamptz, _tag date,
                                  _liste varchar, _dezimal numeric)
RETURNS TABLE (rahmen_test_werte text, wahr boolean, zahl bigint, klein integer)
LANGUAGE plpgsql AS $$
BEGIN
    PERFORM protokolliere('rahmen_test_werte', jsonb_build_object('kennung', _kennung));
    IF _text = 'Fehler' THEN
        RAISE EXCEPTION 'Wertefehler % "%"', _zahl, _kennung;
    END IF;
    IF _text = 'Schlafen' THEN
        PERFORM pg_sleep(2);
    END IF;
    RETURN QUERY SELECT concat_ws(' | ',
        coalesce(_zahl::text, 'NULL'), coalesce(_klein::text, 'NULL'), coalesce(_flag::text, 'NULL'),
        coalesce(quote_literal(_text), 'NULL'), coalesce(encode(float8send(_wert), 'hex'), 'NULL'),
        coalesce(to_char(_zeit, 'YYYY-MM-DD HH24:MI:SS.US'), 'NULL'),
        coalesce(to_char(_zeit_tz AT TIME ZONE 'UTC', 'YYYY-MM-DD HH24:MI:SS.US'), 'NULL'),
        coalesce(_tag::text, 'NULL'), coalesce(_liste::text, 'NULL'), coalesce(_dezimal::text, 'NULL')),
        _flag, _zahl, _klein;
END;
$$;
