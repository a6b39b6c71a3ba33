/* SPDX-License-Identifier: Apache-2.0 */
// The secrets audit of the whole suite: no PIN, PUK, password or key value
// that a test handed to the library, that the fake web server received or
// answered, or that the store holds under a secret item name may appear in
// a log record or on standard error, neither as given, nor percent-encoded,
// nor in its JSON text form.
//
// The harness runs it around every test (see main.cc): standard error is
// captured for the test (the platform's copy of each log record included)
// and both the log files and the capture are searched when the test ends.
// A finding fails the test program.
#ifndef KVD_TESTS_SECRETS_AUDIT_H
#define KVD_TESTS_SECRETS_AUDIT_H

#include <string>
#include <vector>

namespace kvdtest {

// True for the names of form parameters, JSON members and store items that
// carry a secret.
bool IsSecretName(const std::string& name);

// Notes a secret value seen during the running test (values shorter than
// four characters are not audited: they are too common to mean anything).
void NoteSecret(const std::string& value);
// Notes the values of the secret parameters of a form body as sent.
void NoteSecretParams(const std::string& body);
// Notes the values json-c reads under a secret name in a JSON text: of a
// member at any depth, and every number, literal or string inside an array
// or object under one.
void NoteSecretMembers(const std::string& json);
// The JSON parses the audit has made (NoteSecretMembers), which a count of
// the library's parses leaves out.
long AuditParses();

// The audit's findings for the running test so far: one line per secret
// form found, naming the file ("stderr" for the capture).
std::vector<std::string> AuditFindings();
// Forgets the secrets noted so far and what standard error got (for tests
// of the audit itself).
void ForgetSecrets();

// Runs the audit around every test of the program (called once by main).
void InstallSecretsAudit();

}  // namespace kvdtest

#endif  // KVD_TESTS_SECRETS_AUDIT_H
