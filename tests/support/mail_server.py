"""A mail server on 127.0.0.1 for the tests, over aiosmtpd: plain, STARTTLS or TLS from the start, with AUTH for
one user when asked, delivering into a maildir. It prints "ready" once it answers and stops when its input closes.

    mail_server.py certificates FOLDER      makes a throwaway authority and a certificate for 127.0.0.1
    mail_server.py serve PORT MAILDIR [--starttls CERT KEY] [--tls CERT KEY] [--user NAME PASSWORD]
"""
import argparse
import os
import ssl
import subprocess
import sys

from aiosmtpd.controller import Controller
from aiosmtpd.handlers import Mailbox
from aiosmtpd.smtp import AuthResult


def certificates(folder):
    def run(*arguments):
        subprocess.run(["openssl", *arguments], cwd=folder, check=True, capture_output=True)

    run("req", "-x509", "-newkey", "rsa:2048", "-nodes", "-days", "2", "-subj", "/CN=Test Authority",
        "-keyout", "ca.key", "-out", "ca.pem")
    run("req", "-newkey", "rsa:2048", "-nodes", "-subj", "/CN=127.0.0.1", "-keyout", "server.key",
        "-out", "server.csr")
    with open(os.path.join(folder, "server.ext"), "w") as extensions:
        extensions.write("subjectAltName=IP:127.0.0.1\n")
    run("x509", "-req", "-in", "server.csr", "-CA", "ca.pem", "-CAkey", "ca.key", "-CAcreateserial", "-days", "2",
        "-extfile", "server.ext", "-out", "server.pem")


def serve(arguments):
    parameters = {}
    server_context = None
    if arguments.starttls:
        context = ssl.create_default_context(ssl.Purpose.CLIENT_AUTH)
        context.load_cert_chain(*arguments.starttls)
        parameters.update(tls_context=context, require_starttls=True)
    if arguments.tls:
        server_context = ssl.create_default_context(ssl.Purpose.CLIENT_AUTH)
        server_context.load_cert_chain(*arguments.tls)
    if arguments.user:
        name, password = arguments.user

        def authenticate(server, session, envelope, mechanism, data):
            good = data.login.decode() == name and data.password.decode() == password
            return AuthResult(success=good, handled=False)

        parameters.update(authenticator=authenticate, auth_required=True,
                          auth_require_tls=bool(arguments.starttls))
    for sub in ("tmp", "new", "cur"):
        os.makedirs(os.path.join(arguments.maildir, sub), exist_ok=True)
    controller = Controller(Mailbox(arguments.maildir), hostname="127.0.0.1", port=arguments.port,
                            ssl_context=server_context, server_hostname="127.0.0.1", **parameters)
    controller.start()
    print("ready", flush=True)
    sys.stdin.read()
    controller.stop()


def main():
    parser = argparse.ArgumentParser()
    commands = parser.add_subparsers(dest="command", required=True)
    make = commands.add_parser("certificates")
    make.add_argument("folder")
    run = commands.add_parser("serve")
    run.add_argument("port", type=int)
    run.add_argument("maildir")
    run.add_argument("--starttls", nargs=2)
    run.add_argument("--tls", nargs=2)
    run.add_argument("--user", nargs=2)
    arguments = parser.parse_args()
    if arguments.command == "certificates":
        certificates(arguments.folder)
    else:
        serve(arguments)


if __name__ == "__main__":
    main()
