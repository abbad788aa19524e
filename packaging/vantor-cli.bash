# SPDX-License-Identifier: GPL-3.0-or-later
# Bash completion for vantor-cli: commands, their options and the files each
# argument takes.
_vantor_cli() {
  local cur prev words cword
  _init_completion || return

  local command="" sub="" i
  for ((i = 1; i < cword; i++)); do
    case ${words[i]} in
      -*) ;;
      *)
        if [[ -z $command ]]; then
          command=${words[i]}
        elif [[ ($command == db || $command == project) && -z $sub ]]; then
          sub=${words[i]}
        fi
        ;;
    esac
  done

  case $prev in
    --part | --phase)
      COMPREPLY=($(compgen -W "life-cycle production use disposal" -- "$cur"))
      return
      ;;
    --type)
      COMPREPLY=($(compgen -W "bar pie" -- "$cur"))
      return
      ;;
    --pdf)
      _filedir pdf
      return
      ;;
    --database)
      _filedir '@(vpd|VPD)'
      return
      ;;
    -o | --output)
      case $command/$sub in
        db/build) _filedir '@(vpd|VPD)' ;;
        project/build) _filedir '@(vpj|VPJ)' ;;
        chart/*) _filedir '@(png|svg|pdf)' ;;
        *) _filedir ;;
      esac
      return
      ;;
    --today | --date | --name | --method | --number | --comment | --line | --width | --height)
      return
      ;;
  esac

  if [[ -z $command ]]; then
    COMPREPLY=($(compgen -W "report calc db project dump chart --help --version" -- "$cur"))
    return
  fi

  local options=""
  case $command/$sub in
    report/*) options="--part --co2 --points --today --pdf --allow-missing-links --help" ;;
    calc/*) options="--co2 --points --no-autoscale --allow-missing-links --help" ;;
    chart/*) options="--phase --line --type --co2 --points --mono --no-autoscale --width --height -o --output --help" ;;
    db/) COMPREPLY=($(compgen -W "info build --help" -- "$cur")); return ;;
    db/info) options="--json --help" ;;
    db/build) options="-o --output --name --method --number --date --comment --help" ;;
    project/) COMPREPLY=($(compgen -W "build --help" -- "$cur")); return ;;
    project/build) options="-o --output --database --help" ;;
    dump/*) options="--help" ;;
  esac
  if [[ $cur == -* ]]; then
    COMPREPLY=($(compgen -W "$options" -- "$cur"))
    return
  fi
  case $command/$sub in
    report/* | calc/* | chart/*) _filedir '@(vpj|VPJ)' ;;
    db/info) _filedir '@(vpd|VPD)' ;;
    db/build) _filedir '@(csv|CSV)' ;;
    project/build) _filedir json ;;
    *) _filedir ;;
  esac
} && complete -F _vantor_cli vantor-cli
