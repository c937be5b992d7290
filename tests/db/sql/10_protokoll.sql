-- Every test-side stored function logs its call with this.
CREATE FUNCTION protokolliere(_funktion text, _argumente jsonb) RETURNS void
LANGUAGE sql AS $$
    INSERT INTO aufrufprotokoll (funktion, argumente) VALUES (_funktion, _argumente);
$$;
