-- Teachers, their classes, the codes devices join with, the devices' tokens, the teachers'
-- sessions, the class's shared documents (class list, sets) and the pupils' records.
-- Secrets are never stored: codes and tokens as digests, passwords as argon2id hashes.
CREATE TABLE teachers (
    id bigserial PRIMARY KEY,
    login text NOT NULL UNIQUE,
    password_hash text NOT NULL,
    created_at timestamptz NOT NULL DEFAULT now()
);

CREATE TABLE classes (
    id bigserial PRIMARY KEY,
    teacher_id bigint NOT NULL REFERENCES teachers (id) ON DELETE CASCADE,
    name text NOT NULL,
    created_at timestamptz NOT NULL DEFAULT now()
);
CREATE INDEX classes_teacher ON classes (teacher_id);

CREATE TABLE class_codes (
    id bigserial PRIMARY KEY,
    class_id bigint NOT NULL REFERENCES classes (id) ON DELETE CASCADE,
    code_digest text NOT NULL UNIQUE,
    created_at timestamptz NOT NULL DEFAULT now(),
    revoked_at timestamptz
);

CREATE TABLE devices (
    id bigserial PRIMARY KEY,
    class_id bigint NOT NULL REFERENCES classes (id) ON DELETE CASCADE,
    token_digest text NOT NULL UNIQUE,
    label text NOT NULL DEFAULT '',
    created_at timestamptz NOT NULL DEFAULT now(),
    revoked_at timestamptz
);

CREATE TABLE sessions (
    token_digest text PRIMARY KEY,
    teacher_id bigint NOT NULL REFERENCES teachers (id) ON DELETE CASCADE,
    expires_at timestamptz NOT NULL
);
CREATE INDEX sessions_expiry ON sessions (expires_at);

-- kind: 'class-list' or 'sets'.
CREATE TABLE class_documents (
    class_id bigint NOT NULL REFERENCES classes (id) ON DELETE CASCADE,
    kind text NOT NULL,
    revision bigint NOT NULL,
    body jsonb NOT NULL,
    updated_at timestamptz NOT NULL DEFAULT now(),
    PRIMARY KEY (class_id, kind)
);

-- One document per pupil and kind of record, with a revision that grows by one per write.
CREATE TABLE records (
    class_id bigint NOT NULL REFERENCES classes (id) ON DELETE CASCADE,
    pupil text NOT NULL,
    kind text NOT NULL,
    revision bigint NOT NULL,
    body jsonb NOT NULL,
    updated_at timestamptz NOT NULL DEFAULT now(),
    PRIMARY KEY (class_id, pupil, kind)
);
