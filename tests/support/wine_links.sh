#!/bin/sh
# Makes symbolic links inside the Wine session's drive C for the link tests: Wine shows a
# Unix symbolic link as a reparse point and follows it, while its own CreateSymbolicLinkW
# makes nothing. Under C:\kinst-links:
#   outside\precious.txt        what no delete may reach
#   target\                     a plain folder
#   link -> target              a folder link
#   linked_res -> outside       a folder link in place of install_res
#   tree\sub\inner -> outside   a folder link inside a tree to be emptied
#   wine_links.sh STATE_DIR
set -eu
root=${1:?state folder}/prefix/drive_c/kinst-links
rm -rf "$root"
mkdir -p "$root/outside" "$root/target" "$root/tree/sub"
echo keep >"$root/outside/precious.txt"
echo deep >"$root/tree/sub/deep.txt"
ln -s target "$root/link"
ln -s outside "$root/linked_res"
ln -s ../../outside "$root/tree/sub/inner"
